// The temporary name a file is written under before it is renamed over its
// target: in the target's folder (a rename never crosses file systems) and
// short, so that a target name near the 255-byte limit still has one.
#pragma once

#include <atomic>
#include <string>

#include <unistd.h>

namespace host {

inline std::string partPathBeside(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const std::string::size_type slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    return folder + ".part-" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

}  // namespace host
