// Test-only hooks into the host's services that the public headers leave
// out: the CA that HTTP transfers trust, and the remote log's endpoint.
#pragma once

#include <string>

namespace host_testing {

// HTTP requests, downloads and the remote log trust the CA certificates in
// this file instead of libcurl's default store; "" restores the default.
void trustHttpCAFile(const std::string& path);

// Where the remote log posts (the build's development log server until
// set), and a wait until every queued text has been posted or has failed.
void setRemoteLogUrl(const std::string& url);
void waitUntilRemoteLogIdle();

}  // namespace host_testing
