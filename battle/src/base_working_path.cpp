/*
 * Holds the working path that file names are resolved against, installs a file logger each time
 * the path is set, and reads whole files into heap buffers. getFullPath only concatenates, so the
 * path must carry its own trailing separator. getFileData returns a buffer allocated with new[]
 * that the caller must free with delete[], and its byte count goes in size.
 */
#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "battle/base.h"
#include "battle/zb_log.h"

namespace CorvaneBattle {

std::string strWorkingPath;

namespace {
// The logger setWorkingPath installed last; the one it replaces is freed.
std::unique_ptr<CZBLog2File> g_workingPathLog;
}  // namespace

// A null path empties the working path, and names are then used as given. The logger becomes the
// default before the move; moving the unique_ptr keeps the same object alive.
void setWorkingPath(const char* path) {
    strWorkingPath = path ? path : "";

    auto log = std::make_unique<CZBLog2File>();
    log->setOutputFile("zb_log.txt");
    log->setLogEnable(true);
    CZBLog::SetDefaultLog(log.get());
    g_workingPathLog = std::move(log);
}

std::string getFullPath(const char* name) {
    if (!name) return strWorkingPath;
    if (strWorkingPath.empty()) return name;
    return strWorkingPath + name;
}

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

// size is 0 after any failure, and a null size is accepted. The returned size is the number of
// bytes fread got, which can be fewer than the length.
unsigned char* getFileData(const char* name, const char* mode, unsigned long* size) {
    unsigned long ignored = 0;
    if (!size) size = &ignored;
    *size = 0;
    if (!name || !mode) return nullptr;

    const std::string fullPath = getFullPath(name);
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fullPath.c_str(), mode));
    // A directory opens, but the position at its end is no length: only
    // regular files are read.
    struct stat info;
    long length = -1;
    if (file && fstat(fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode) &&
        std::fseek(file.get(), 0, SEEK_END) == 0) {
        length = std::ftell(file.get());
    }
    // A file that failed to open leaves length at -1, so the second fseek is never reached with a
    // null file.
    if (length < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        std::printf("Get data from file(%s) failed!", fullPath.c_str());
        return nullptr;
    }

    std::unique_ptr<unsigned char[]> buffer(new unsigned char[static_cast<std::size_t>(length)]);
    *size = std::fread(buffer.get(), 1, static_cast<std::size_t>(length), file.get());
    return buffer.release();
}

}  // namespace CorvaneBattle
