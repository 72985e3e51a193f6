#include "host/platform_services.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

void ClearDir(const char* path) {
    if (!path || !*path) return;  // "" would mean the working directory
    std::error_code ec;
    const fs::path dir = fs::canonical(path, ec);
    if (ec) return;                      // missing: nothing to clear
    if (dir == dir.root_path()) return;  // never empty the whole file system
    fs::directory_iterator it(dir, ec);
    if (ec) return;
    for (const fs::directory_entry& entry : it) {
        std::error_code ignored;
        fs::remove_all(entry.path(), ignored);  // a symbolic link goes, not what it points to
    }
}
