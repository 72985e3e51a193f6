// Archives of any bytes extracted as the extractor's worker extracts them,
// into a destination eight folders deep in a folder of the target's own:
// whatever the archive holds, nothing appears in that folder outside the
// destination (a name that climbs up to eight levels lands where it shows),
// nothing extracted is a link, no temporary part file is left, and progress
// stays within 0 to 100.
//
// Each input is extracted twice: under "dest/" and under the bare prefix
// "pre", whose outputs are the prefix joined to the names ("prea.txt").
#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "fuzz_engine.h"
#include "fuzz_support.h"
#include "host/ZipUtilsHelper.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDepth = "a/b/c/d/e/f/g/h/";

// Every path under root, relative to it, must lie under `inside` (a folder
// "x/" or a text prefix "x").
void checkTree(const fs::path& root, const std::string& inside) {
    // This process's temporary names; an entry may well be named ".part-".
    const std::string partPrefix = ".part-" + std::to_string(getpid()) + "-";
    const std::string folder = inside.back() == '/' ? inside.substr(0, inside.size() - 1) : std::string();
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), root).string();
        if (it->is_symlink()) fuzz_support::broken("a link was extracted");
        if (it->path().filename().string().rfind(partPrefix, 0) == 0) fuzz_support::broken("a part file was left");
        const bool above = std::string(kDepth).compare(0, rel.size() + 1, rel + "/") == 0;
        const bool under = rel.compare(0, inside.size(), inside) == 0 || (!folder.empty() && rel == folder);
        if (!above && !under) {
            std::fprintf(stderr, "outside the destination: %s\n", rel.c_str());
            fuzz_support::broken("something was written outside the destination");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz_engine::FixtureFolder box({});
    static fuzz_support::MemoryFile archive;
    archive.write(data, size);
    const fs::path root = box.path("root");
    for (const char* dest : {"dest/", "pre"}) {
        std::error_code ec;
        fs::create_directories(root, ec);
        host::unzipInto(archive.path(), (root / kDepth).string() + dest, "", [](int percent) {
            if (percent < 0 || percent > 100) fuzz_support::broken("progress out of range");
        });
        checkTree(root, std::string(kDepth) + dest);
        fs::remove_all(root, ec);
    }
    return 0;
}
