// File lookup along search paths and whole-file reading.
//
// A relative name is looked up in each search path in order (each joined with
// each resolution directory), then in the default resource root, which is
// always kept behind the search paths. The shell sets the resource root (the
// application bundle) and the writable directory.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/CCPlatformMacros.h"

namespace cocos2d {

class CCDictionary;
class CCArray;

class CCFileUtils {
public:
    static CCFileUtils* sharedFileUtils();
    static void purgeFileUtils();
    virtual ~CCFileUtils();

    // The whole file in a new buffer (release with delete[]), found along the
    // search paths. Null with *pSize 0 when the file is missing, unreadable or
    // empty. pSize may be null.
    virtual unsigned char* getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize);
    // An entry of a zip archive (the archive's path as given) in a new
    // buffer; null with *pSize 0 when either is missing.
    virtual unsigned char* getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName,
                                              unsigned long* pSize);
    // The whole file as text (read plain, up to its first zero byte); "" when
    // it cannot be read.
    std::string getStringFromFile(const std::string& filename);

    // The full path of the first match along the search paths; an absolute
    // name is returned unchanged, and a name found nowhere is returned as given.
    virtual std::string fullPathForFilename(const char* pszFileName);
    std::string fullPathForFilename(const std::string& fileName) { return fullPathForFilename(fileName.c_str()); }
    // Names looked up under other names before the search (a property list
    // whose "metadata" has "version" 1 and whose "filenames" maps old names to
    // new ones). Setting one purges the cached paths; null clears it.
    void loadFilenameLookupDictionaryFromFile(const char* filename);
    void setFilenameLookupDictionary(CCDictionary* pFilenameLookupDict);
    // The file's path beside the relative file's directory.
    virtual const char* fullPathFromRelativeFile(const char* pszFilename, const char* pszRelativeFile);

    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    virtual void addSearchResolutionsOrder(const char* order);
    virtual const std::vector<std::string>& getSearchResolutionsOrder() { return m_searchResolutionsOrderArray; }

    // Replaces the search paths; relative ones are taken under the resource
    // root. The resource root stays behind them.
    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    // Appends a path (relative ones under the resource root) at the end.
    virtual void addSearchPath(const char* path);
    virtual void removeSearchPath(const char* path);
    virtual const std::vector<std::string>& getSearchPaths() { return m_searchPathArray; }

    // The writable directory, ending with "/"; created when missing.
    virtual std::string getWritablePath();
    // Shell settings: the writable directory and the resource root (both get a
    // trailing "/"). Setting the root resets the search paths to the root.
    void setWritablePath(const std::string& path);
    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const { return m_strDefaultResRootPath; }

    // True for an existing regular file (absolute, or relative to the root).
    virtual bool isFileExist(const std::string& strFilePath);
    virtual bool isAbsolutePath(const std::string& strPath);

    // A property-list dictionary read through the decrypting reader; the
    // caller owns it (reference count 1). Null when unreadable or not a
    // property list with a dictionary root.
    virtual CCDictionary* createCCDictionaryWithContentsOfFile(const std::string& filename);
    // A property-list array, read plain; the caller owns it.
    virtual CCArray* createCCArrayWithContentsOfFile(const std::string& filename);

    virtual void setPopupNotify(bool bNotify) { m_bPopupNotify = bNotify; }
    virtual bool isPopupNotify() { return m_bPopupNotify; }
    virtual void purgeCachedEntries() { m_fullPathCache.clear(); }

protected:
    CCFileUtils();
    virtual bool init();
    // The name the lookup dictionary gives the file, or the name itself.
    virtual std::string getNewFilename(const char* pszFileName);
    std::string getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                   const std::string& searchPath);

    std::vector<std::string> m_searchResolutionsOrderArray;
    std::vector<std::string> m_searchPathArray;
    std::string m_strDefaultResRootPath;
    std::string m_strWritablePath;
    std::map<std::string, std::string> m_fullPathCache;
    CCDictionary* m_pFilenameLookupDict = nullptr;
    std::string m_relativeFileResult;
    bool m_bPopupNotify = true;

    static CCFileUtils* s_sharedFileUtils;
};

}  // namespace cocos2d
