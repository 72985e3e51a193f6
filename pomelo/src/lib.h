// Library-wide settings: logging, the platform name and TLS checking.
#pragma once

#include <string>

#include "transport/tls_session.h"

namespace pomelo {

void logf(int level, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
std::string platformName();
// The trust settings with this library's own switch for checking.
transport::TlsOptions tlsOptions();

}  // namespace pomelo
