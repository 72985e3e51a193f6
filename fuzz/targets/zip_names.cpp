// Entry names against the extraction's check: a name that passes must not
// climb out of the destination once its "." and ".." are resolved, and the
// filter's prefixes are matched as written.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ZipUtils.h"
#include "fuzz_support.h"
#include "host/ZipUtilsHelper.h"

namespace {

// How many folders deep `path` ends, relative to where it starts; negative
// once it has climbed above its start at any point.
long lowestDepth(const std::string& path) {
    long depth = 0;
    long lowest = 0;
    size_t start = 0;
    for (;;) {
        const size_t end = path.find('/', start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") {
            --depth;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        if (depth < lowest) lowest = depth;
        if (end == std::string::npos) return lowest;
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string_view> parts = fuzz_support::split(data, size, '\0', 2);
    const std::string dest(parts[0]);
    const std::string name(parts.size() > 1 ? parts[1] : std::string_view());
    if (host::staysInside(dest, name)) {
        // What follows the destination's last "/" is resolved inside it.
        const size_t slash = dest.rfind('/');
        const std::string rest = (slash == std::string::npos ? dest : dest.substr(slash + 1)) + name;
        if (lowestDepth(rest) < 0) fuzz_support::broken("an escaping name passed");
    }
    std::vector<std::string> prefixes;
    for (std::string_view piece : fuzz_support::split(data, size, ' ', 8)) prefixes.emplace_back(piece);
    cocos2d::ZipFile::checkFile(prefixes, name);
    return 0;
}
