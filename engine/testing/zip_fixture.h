// Zip archives made at test time with python's zipfile, which writes what
// Info-ZIP refuses to (".." and absolute names, duplicates, long names).
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "hex.h"

namespace zip_fixture {

struct Entry {
    std::string name;  // a name ending in "/" is a directory entry
    std::string bytes;
    bool stored = false;  // stored instead of deflated
};

using lumira_testing::toHex;

// Writes each list of entries in order into a new archive at its path, in
// one run of python; false when python fails.
inline bool makeZips(const std::vector<std::pair<std::string, std::vector<Entry>>>& archives) {
    if (archives.empty()) return true;
    const std::string script = archives.front().first + ".py";
    {
        std::ofstream py(script);
        py << "import warnings, zipfile\n"
              "warnings.simplefilter('ignore')\n";
        for (const auto& [path, entries] : archives) {
            py << "z = zipfile.ZipFile(bytes.fromhex('" << toHex(path) << "').decode('utf-8'), 'w')\n";
            for (const Entry& e : entries) {
                py << "i = zipfile.ZipInfo(bytes.fromhex('" << toHex(e.name) << "').decode('utf-8'))\n"
                   << "i.compress_type = zipfile." << (e.stored ? "ZIP_STORED" : "ZIP_DEFLATED") << "\n"
                   << "i.external_attr = "
                   << (e.name.empty() || e.name.back() != '/' ? "0o644 << 16" : "(0o40755 << 16) | 0x10") << "\n"
                   << "z.writestr(i, bytes.fromhex('" << toHex(e.bytes) << "'))\n";
            }
            py << "z.close()\n";
        }
    }
    const std::string command = "python3 '" + script + "'";
    const bool ok = std::system(command.c_str()) == 0;
    std::remove(script.c_str());
    return ok;
}

// Writes the entries in order into a new archive at path; false when python
// fails.
inline bool makeZip(const std::string& path, const std::vector<Entry>& entries) { return makeZips({{path, entries}}); }

// Runs a shell command in dir; true when it exits with 0.
inline bool runIn(const std::string& dir, const std::string& command) {
    return std::system(("cd '" + dir + "' && " + command).c_str()) == 0;
}

// Every file and directory under root as "relative/path" -> content ("/"
// marks a directory), for comparing trees.
inline std::vector<std::pair<std::string, std::string>> tree(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::string>> out;
    if (!fs::exists(root)) return out;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(item.path(), root).string();
        if (item.is_directory()) {
            out.emplace_back(rel + "/", "");
        } else {
            std::ifstream in(item.path(), std::ios::binary);
            out.emplace_back(rel, std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace zip_fixture
