#include "services.h"

#include "log/remote_log_internal.h"
#include "net/http_form.h"

namespace host_testing {

void trustHttpCAFile(const std::string& path) { host::setTrustedCAFile(path); }

void setRemoteLogUrl(const std::string& url) { host::setRemoteLogUrl(url); }

void waitUntilRemoteLogIdle() { host::waitUntilRemoteLogIdle(); }

}  // namespace host_testing
