// Shared by the HTTP request and the remote log: libcurl set-up and the
// url-encoded form body.
#pragma once

#include <map>
#include <string>

#include <curl/curl.h>

namespace host {

// Initialises libcurl once for the process; call before any easy handle.
void initCurlOnce();

// Each field in name order as escaped name, "=", escaped value and "&".
std::string formBody(CURL* curl, const std::map<std::string, std::string>& fields);

// The options every request starts with: URL, user agent "libcurl", 10 s
// connect and total time-outs, no signals, and the test CA when one is set.
void setDefaults(CURL* curl, const char* url);

// Tests trust their own CA through this; empty means libcurl's default store.
void setTrustedCAFile(const std::string& path);

}  // namespace host
