#include "host/ZipUtilsHelper.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "engine/ZipUtils.h"
#include "host/BaseFunctions.h"
#include "transfer/part_file.h"

using namespace cocos2d;

namespace host {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

bool staysInside(const std::string& destDir, const std::string& name) {
    if (destDir.empty() || name.empty() || isSeparator(name[0])) return false;
    const unsigned char first = static_cast<unsigned char>(name[0]);
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(first)) return false;
    const std::string::size_type slash = destDir.find_last_of("/\\");
    const std::string rest = (slash == std::string::npos ? destDir : destDir.substr(slash + 1)) + name;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type end = rest.find_first_of("/\\", start);
        if (rest.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0) return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

}  // namespace host

namespace {

bool writeAll(int fd, const unsigned char* bytes, unsigned long n) {
    while (n > 0) {
        const ssize_t done = write(fd, bytes, n);
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += done;
        n -= static_cast<unsigned long>(done);
    }
    return true;
}

// One entry's bytes into path, through a temporary name beside it: a file
// already there is replaced only by a complete, checked entry.
int extractFile(ZipFile& zip, int index, const std::string& path) {
    const std::string part = host::partPathBeside(path);
    const int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return ZipUtilsHelper::kWriteFile;
    bool written = true;
    const ZipFile::ReadResult read = zip.readFileData(index, [&](const unsigned char* bytes, unsigned long n) {
        written = writeAll(fd, bytes, n);
        return written;
    });
    const bool closed = close(fd) == 0;
    if (read == ZipFile::kReadOk && closed && std::rename(part.c_str(), path.c_str()) == 0) return -1;
    unlink(part.c_str());
    return read == ZipFile::kReadOk || read == ZipFile::kReadSinkRefused ? ZipUtilsHelper::kWriteFile
                                                                         : ZipUtilsHelper::kBadArchive;
}

}  // namespace

// ---- ZipUtilsHelper -----------------------------------------------------------

ZipUtilsHelper* ZipUtilsHelper::create() {
    ZipUtilsHelper* helper = new ZipUtilsHelper();
    helper->openPump();  // reports in the order the extractors were made
    helper->autorelease();
    return helper;
}

void ZipUtilsHelper::uncompress(const std::string& zipFile, const std::string& destDir, const std::string& filter) {
    if (isRunning()) return;
    m_zipFile = zipFile;
    m_destDir = destDir;
    m_filter = filter;
    if (!startRun([this] { run(); })) post(ZIPUTILSHELPER_MESSAGE_ERROR, kBadArchive, true);
}

void ZipUtilsHelper::onMessage(int type, int value) { m_handler.call({type, value}); }

void ZipUtilsHelper::run() {
    const int failure = host::unzipInto(m_zipFile, m_destDir, m_filter,
                                        [this](int percent) { post(ZIPUTILSHELPER_MESSAGE_PROGRESS, percent); });
    if (failure >= 0)
        post(ZIPUTILSHELPER_MESSAGE_ERROR, failure, true);
    else
        post(ZIPUTILSHELPER_MESSAGE_SUCCEED, 0, true);
}

int host::unzipInto(const std::string& zipFile, const std::string& destDir, const std::string& filter,
                    const std::function<void(int percent)>& progress) {
    if (destDir.empty()) {
        CCLog("refused to unzip %s without a destination", zipFile.c_str());
        return ZipUtilsHelper::kUnsafeName;
    }
    int failure = -1;  // the first error of the run
    auto fail = [&](int code) {
        if (failure < 0) failure = code;
    };
    ZipFile zip(zipFile, filter);
    if (!zip.isGood()) fail(ZipUtilsHelper::kBadArchive);
    if (!MakeSureDirectoryExist(destDir.c_str(), '/')) fail(ZipUtilsHelper::kWriteFile);

    const int count = zip.getFileCounts();
    const unsigned long long valid = zip.getValidLength();
    unsigned long long written = 0;
    std::string madeFolder;  // the last folder made, so a run of files in one folder makes it once
    for (int i = 0; i < count; ++i) {
        std::string name;
        unsigned long size = 0;
        zip.getFileInfo(i, name, size);
        const bool folder = !name.empty() && (name.back() == '/' || name.back() == '\\');
        if (!host::staysInside(destDir, name)) {
            CCLog("refused to unzip %s outside %s", name.c_str(), destDir.c_str());
            fail(ZipUtilsHelper::kUnsafeName);
        } else {
            // The folder maker splits at both separators; the file is written
            // where it made the folders.
            std::string path = destDir + name;
            std::replace(path.begin(), path.end(), '\\', '/');
            if (folder) {
                if (!MakeSureDirectoryExist(path.c_str(), '/')) fail(ZipUtilsHelper::kWriteFile);
                continue;
            }
            CCLog("unZip assets %s to %s", path.c_str(), destDir.c_str());
            const std::string::size_type slash = path.rfind('/');
            const std::string parent = slash == std::string::npos ? std::string() : path.substr(0, slash);
            bool ready = true;
            if (!parent.empty() && parent != madeFolder) {
                ready = MakeSureDirectoryExist(parent.c_str(), '/');
                if (ready) madeFolder = parent;
            }
            const int error = ready ? extractFile(zip, i, path) : ZipUtilsHelper::kWriteFile;
            if (error >= 0) {
                CCLog("fail to open %s", path.c_str());
                fail(error);
            }
        }
        if (folder) continue;  // no progress for a folder
        written += size;
        // An archive of empty files is all written at once; declared sizes
        // whose sum wrapped still give at most 100.
        progress(valid == 0 ? 100 : static_cast<int>(std::min(100.0, static_cast<double>(written) * 100 / valid)));
    }
    return failure;
}
