// The remote log's worker, for tests: where it posts and when it is done.
#pragma once

#include <string>

namespace host {

// The endpoint's URL (the build's development log server by default).
void setRemoteLogUrl(const std::string& url);

// Blocks until every queued text has been posted (or has failed).
void waitUntilRemoteLogIdle();

// How many texts may wait for the worker; later ones are dropped.
constexpr unsigned kRemoteLogQueueCapacity = 64;

}  // namespace host
