#include "host/BaseFunctions.h"

#include <openssl/evp.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/CCFileUtils.h"

namespace {

// New directories: owner may write, others may read and enter (the umask may
// narrow this further). Existing directories are never widened for others.
constexpr mode_t kDirectoryMode = 0755;

// Creates every directory along a '/'-separated path. A directory we own but
// cannot write gets its owner write bit, nothing more.
void MkDirExist(const std::string& directory) {
    std::string path = directory;
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    std::vector<std::string> prefixes;
    std::string prefix;
    for (char c : path) {
        if (c == '/') {
            if (!prefix.empty()) {
                prefixes.push_back(prefix);
            }
        }
        prefix += c;
    }
    for (const std::string& p : prefixes) {
        if (access(p.c_str(), F_OK) != 0) {
            mkdir(p.c_str(), kDirectoryMode);
        }
        if (access(p.c_str(), W_OK) != 0) {
            struct stat st {};
            if (stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid()) {
                chmod(p.c_str(), (st.st_mode & 07777) | S_IWUSR);
            }
        }
    }
}

}  // namespace

std::string GetWriteableFullPath(const char* relativePath) {
    if (!relativePath) {
        return "";
    }
    const std::string full = cocos2d::CCFileUtils::sharedFileUtils()->getWritablePath() + relativePath;
    const size_t slash = full.find_last_of('/');
    if (slash != std::string::npos) {
        MkDirExist(full.substr(0, slash));
    }
    return full;
}

FILE* CQfopen(const char* path, const char* mode) {
    if (!path || !mode) {
        return nullptr;
    }
    FILE* file = std::fopen(path, mode);
    if (!file) {
        file = std::fopen(GetWriteableFullPath(path).c_str(), mode);
    }
    return file;
}

bool MakeSureDirectoryExist(const char* path, char separator) {
    if (!path || !*path) {
        return true;
    }
    std::string copy = path;
    if (copy.back() != '/' && copy.back() != '\\') {
        copy += separator;
    }
    std::vector<std::string> prefixes;
    std::string prefix;
    for (char c : copy) {
        if (c == '/' || c == '\\') {
            if (!prefix.empty()) {
                prefixes.push_back(prefix);
            }
            prefix += separator;
        } else {
            prefix += c;
        }
    }
    int status = 0;
    for (const std::string& p : prefixes) {
        status = 0;
        if (access(p.c_str(), F_OK) == -1) {
            if (mkdir(p.c_str(), kDirectoryMode) != 0) {
                status = errno;
                // Made meanwhile by another thread: as good as made here.
                struct stat st {};
                if (status == EEXIST && stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
                    status = 0;
                }
            }
        }
    }
    return status == 0;
}

unsigned int TimeGet() {
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec / 1000000);
    return static_cast<unsigned int>(ms);
}

namespace {

// kB values of /proc/meminfo by field name.
bool readMeminfo(const char* field, double* kb) {
    std::ifstream in("/proc/meminfo");
    std::string line;
    const size_t fieldLength = std::strlen(field);
    while (std::getline(in, line)) {
        if (line.compare(0, fieldLength, field) == 0 && line.size() > fieldLength && line[fieldLength] == ':') {
            std::istringstream value(line.substr(fieldLength + 1));
            return static_cast<bool>(value >> *kb);
        }
    }
    return false;
}

}  // namespace

void GetMemStatus(float& resident, float& free, float& total) {
    resident = 0;
    free = 0;
    total = 0;
    {
        std::ifstream statm("/proc/self/statm");
        unsigned long long size = 0;
        unsigned long long pages = 0;
        const long pageSize = sysconf(_SC_PAGESIZE);
        if (statm >> size >> pages && pageSize > 0) {
            resident = static_cast<float>(static_cast<double>(pages) * static_cast<double>(pageSize) / 1024.0 / 1024.0);
        }
    }
    double freeKb = 0;
    if (!readMeminfo("MemFree", &freeKb)) {
        return;
    }
    double active = 0;
    double inactive = 0;
    double unevictable = 0;
    double unreclaimable = 0;
    double kernelStack = 0;
    double pageTables = 0;
    readMeminfo("Active", &active);
    readMeminfo("Inactive", &inactive);
    readMeminfo("Unevictable", &unevictable);
    readMeminfo("SUnreclaim", &unreclaimable);
    readMeminfo("KernelStack", &kernelStack);
    readMeminfo("PageTables", &pageTables);
    const double wired = unevictable + unreclaimable + kernelStack + pageTables;
    free = static_cast<float>(freeKb / 1024.0);
    total = static_cast<float>((freeKb + active + inactive + wired) / 1024.0);
}

int GetPlatformType() { return 3; }

int GetDebug() { return 0; }

int getUTF8CharaterByteLen(const char* text, int position) {
    if (!text || position < 0) {
        return 0;
    }
    const unsigned char b = static_cast<unsigned char>(text[position]);
    int length = 0;
    if (b == 0) {
        return 0;
    } else if (b < 0x80) {
        length = 1;
    } else if (b < 0xC0) {
        length = 1;  // a continuation byte: step over it alone
    } else if (b < 0xE0) {
        length = 2;
    } else if (b < 0xF0) {
        length = 3;
    } else {
        length = 4;
    }
    // A character cut short by the end of the text ends there.
    for (int i = 1; i < length; ++i) {
        if (text[position + i] == '\0') {
            return i;
        }
    }
    return length;
}

std::string MD5(const char* text) {
    if (!text) {
        return "";
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_Digest(text, std::strlen(text), digest, &digestLength, EVP_md5(), nullptr) != 1) {
        return "";
    }
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digestLength * 2);
    for (unsigned int i = 0; i < digestLength; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0F];
    }
    return hex;
}
