// Writes the scripting guide (docs/scripting.md and docs/scripting/) from the
// live registration, or checks that the files there are what it would write.
//
//   scripting_guide DOCS_DIR            writes the guide
//   scripting_guide --check DOCS_DIR    exit 1, naming the files, when they differ
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "guide_model.h"

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int usage() {
    std::fprintf(stderr, "usage: scripting_guide [--check] DOCS_DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    const char* docs = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0) {
            check = true;
        } else if (!docs) {
            docs = argv[i];
        } else {
            return usage();
        }
    }
    if (!docs) return usage();
    const std::filesystem::path root(docs);
    const std::vector<guide::File> files = guide::writeGuide(guide::walkLaunchedState());

    // Files of the guide's folder that it no longer writes count as different.
    std::set<std::filesystem::path> written;
    for (const guide::File& file : files) written.insert(root / file.path);
    std::set<std::filesystem::path> stale;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root / "scripting", ec)) {
        if (!written.count(entry.path())) stale.insert(entry.path());
    }

    if (check) {
        int differing = 0;
        for (const guide::File& file : files) {
            if (readFile(root / file.path) != file.text) {
                std::fprintf(stderr, "scripting guide: %s differs from the registration\n", file.path.c_str());
                ++differing;
            }
        }
        for (const auto& path : stale) {
            std::fprintf(stderr, "scripting guide: %s is no longer written\n", path.c_str());
            ++differing;
        }
        if (differing) {
            std::fprintf(stderr, "regenerate it with: ./scripts/update_scripting_guide.sh\n");
            return 1;
        }
        return 0;
    }
    for (const auto& path : stale) std::filesystem::remove(path, ec);
    std::filesystem::create_directories(root / "scripting", ec);
    for (const guide::File& file : files) {
        std::ofstream out(root / file.path, std::ios::binary | std::ios::trunc);
        out << file.text;
        if (!out) {
            std::fprintf(stderr, "scripting_guide: cannot write %s\n", (root / file.path).c_str());
            return 1;
        }
    }
    std::printf("scripting guide: %zu files written under %s\n", files.size(), docs);
    return 0;
}
