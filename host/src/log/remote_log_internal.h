// The remote log's worker, for tests: where it posts and when it is done.
#pragma once

#include <string>

namespace host_remote_log {

// The endpoint's URL (the build's development log server by default).
void setUrl(const std::string& url);

// Blocks until every queued text has been posted (or has failed).
void waitUntilIdle();

// How many texts may wait for the worker; later ones are dropped.
constexpr unsigned kQueueCapacity = 64;

}  // namespace host_remote_log
