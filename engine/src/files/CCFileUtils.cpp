#include "engine/CCFileUtils.h"

#include <sys/stat.h>

#include "engine/CCDictionary.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

namespace cocos2d {

CCFileUtils* CCFileUtils::s_sharedFileUtils = nullptr;

namespace {

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

std::string defaultWritablePath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/') {
        return withSlash(data) + "lumira/";
    }
    const char* home = std::getenv("HOME");
    if (home && *home == '/') {
        return withSlash(home) + ".local/share/lumira/";
    }
    return "/tmp/lumira/";
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

CCFileUtils* CCFileUtils::sharedFileUtils() {
    if (!s_sharedFileUtils) {
        s_sharedFileUtils = new CCFileUtils();
        s_sharedFileUtils->init();
    }
    return s_sharedFileUtils;
}

void CCFileUtils::purgeFileUtils() { CC_SAFE_DELETE(s_sharedFileUtils); }

CCFileUtils::CCFileUtils() = default;
CCFileUtils::~CCFileUtils() { CC_SAFE_RELEASE(m_pFilenameLookupDict); }

bool CCFileUtils::init() {
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    m_strDefaultResRootPath = ec ? std::string("./") : withSlash(cwd.string());
    m_searchPathArray = {m_strDefaultResRootPath};
    m_searchResolutionsOrderArray = {""};
    return true;
}

void CCFileUtils::setDefaultResourceRootPath(const std::string& path) {
    m_strDefaultResRootPath = withSlash(path);
    m_searchPathArray = {m_strDefaultResRootPath};
    m_fullPathCache.clear();
}

void CCFileUtils::setWritablePath(const std::string& path) { m_strWritablePath = withSlash(path); }

std::string CCFileUtils::getWritablePath() {
    if (m_strWritablePath.empty()) {
        m_strWritablePath = defaultWritablePath();
    }
    std::error_code ec;
    // Created with the process's ordinary permissions.
    std::filesystem::create_directories(m_strWritablePath, ec);
    return m_strWritablePath;
}

unsigned char* CCFileUtils::getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize) {
    if (pSize) {
        *pSize = 0;
    }
    if (!pszFileName || !*pszFileName || !pszMode) {
        return nullptr;
    }
    const std::string fullPath = fullPathForFilename(pszFileName);
    std::unique_ptr<FILE, FileCloser> file(std::fopen(fullPath.c_str(), pszMode));
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    struct stat st {};
    if (file && fstat(fileno(file.get()), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        size = static_cast<unsigned long>(st.st_size);
        buffer = new unsigned char[size];
        const size_t got = std::fread(buffer, 1, size, file.get());
        if (got != size) {
            CC_SAFE_DELETE_ARRAY(buffer);
            size = 0;
        }
    }
    if (!buffer) {
        if (m_bPopupNotify) {
            CCLog("Get data from file(%s) failed!", pszFileName);
        }
        return nullptr;
    }
    if (pSize) {
        *pSize = size;
    }
    return buffer;
}

std::string CCFileUtils::getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                            const std::string& searchPath) {
    std::string file = filename;
    std::string filePath;
    const size_t slash = filename.find_last_of('/');
    if (slash != std::string::npos) {
        filePath = filename.substr(0, slash + 1);
        file = filename.substr(slash + 1);
    }
    const std::string path = searchPath + filePath + resolutionDirectory + file;
    return isFileExist(path) ? path : std::string();
}

std::string CCFileUtils::fullPathForFilename(const char* pszFileName) {
    if (!pszFileName) {
        return "";
    }
    const std::string name(pszFileName);
    if (name.empty() || isAbsolutePath(name)) {
        return name;
    }
    auto cached = m_fullPathCache.find(name);
    if (cached != m_fullPathCache.end()) {
        return cached->second;
    }
    const std::string newName = getNewFilename(pszFileName);
    if (isAbsolutePath(newName)) {
        return newName;
    }
    for (const std::string& searchPath : m_searchPathArray) {
        for (const std::string& resolution : m_searchResolutionsOrderArray) {
            std::string full = getPathForFilename(newName, resolution, searchPath);
            if (!full.empty()) {
                m_fullPathCache[name] = full;
                return full;
            }
        }
    }
    return name;
}

const char* CCFileUtils::fullPathFromRelativeFile(const char* pszFilename, const char* pszRelativeFile) {
    const std::string relative = pszRelativeFile ? pszRelativeFile : "";
    const size_t slash = relative.find_last_of('/');
    if (pszFilename && isAbsolutePath(pszFilename)) {
        m_relativeFileResult = pszFilename;
    } else if (pszFilename) {
        m_relativeFileResult =
            (slash == std::string::npos ? std::string() : relative.substr(0, slash + 1)) + pszFilename;
    }
    return m_relativeFileResult.c_str();
}

void CCFileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder) {
    m_fullPathCache.clear();
    m_searchResolutionsOrderArray.clear();
    bool hasEmpty = false;
    for (const std::string& order : searchResolutionsOrder) {
        if (order.empty()) {
            hasEmpty = true;
        }
        m_searchResolutionsOrderArray.push_back(withSlash(order));
    }
    if (!hasEmpty) {
        m_searchResolutionsOrderArray.push_back("");
    }
}

void CCFileUtils::addSearchResolutionsOrder(const char* order) {
    if (!order) {
        return;
    }
    m_fullPathCache.clear();
    // In front of the empty entry, which stays last.
    auto it = m_searchResolutionsOrderArray.end();
    if (!m_searchResolutionsOrderArray.empty() && m_searchResolutionsOrderArray.back().empty()) {
        --it;
    }
    m_searchResolutionsOrderArray.insert(it, withSlash(order));
}

void CCFileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
    m_fullPathCache.clear();
    m_searchPathArray.clear();
    bool hasRoot = false;
    for (const std::string& path : searchPaths) {
        std::string full = isAbsolutePath(path) ? path : m_strDefaultResRootPath + path;
        full = withSlash(full);
        if (full == m_strDefaultResRootPath) {
            hasRoot = true;
        }
        m_searchPathArray.push_back(full);
    }
    if (!hasRoot) {
        m_searchPathArray.push_back(m_strDefaultResRootPath);
    }
}

void CCFileUtils::addSearchPath(const char* path) {
    if (!path) {
        return;
    }
    m_fullPathCache.clear();
    const std::string full = isAbsolutePath(path) ? std::string(path) : m_strDefaultResRootPath + path;
    m_searchPathArray.push_back(withSlash(full));
}

void CCFileUtils::removeSearchPath(const char* path) {
    if (!path) {
        return;
    }
    std::string full = isAbsolutePath(path) ? std::string(path) : m_strDefaultResRootPath + path;
    full = withSlash(full);
    if (full == m_strDefaultResRootPath) {
        return;  // the root always stays
    }
    m_fullPathCache.clear();
    for (auto it = m_searchPathArray.begin(); it != m_searchPathArray.end();) {
        it = (*it == full) ? m_searchPathArray.erase(it) : it + 1;
    }
}

bool CCFileUtils::isFileExist(const std::string& strFilePath) {
    if (strFilePath.empty()) {
        return false;
    }
    const std::string path = isAbsolutePath(strFilePath) ? strFilePath : m_strDefaultResRootPath + strFilePath;
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool CCFileUtils::isAbsolutePath(const std::string& strPath) { return !strPath.empty() && strPath[0] == '/'; }

}  // namespace cocos2d
