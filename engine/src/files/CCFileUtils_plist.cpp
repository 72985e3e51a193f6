// The file utilities' property-list readers.
#include <cstring>
#include <memory>

#include "engine/CCArray.h"
#include "engine/CCDictionary.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/CCString.h"
#include "engine/ZipUtils.h"
#include "files/plist_reader.h"

namespace cocos2d {

CCDictionary* CCFileUtils::createCCDictionaryWithContentsOfFile(const std::string& filename) {
    const std::string fullPath = fullPathForFilename(filename.c_str());
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(CCFileCrypto::sharedFileCrypto()->getFileData(fullPath.c_str(), "rb", &size));
    return data ? plistDictionaryFromData(data.get(), size) : nullptr;
}

CCArray* CCFileUtils::createCCArrayWithContentsOfFile(const std::string& filename) {
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(getFileData(filename.c_str(), "rb", &size));
    return data ? plistArrayFromData(data.get(), size) : nullptr;
}

void CCFileUtils::setFilenameLookupDictionary(CCDictionary* pFilenameLookupDict) {
    m_fullPathCache.clear();
    CC_SAFE_RETAIN(pFilenameLookupDict);
    CC_SAFE_RELEASE(m_pFilenameLookupDict);
    m_pFilenameLookupDict = pFilenameLookupDict;
}

void CCFileUtils::loadFilenameLookupDictionaryFromFile(const char* filename) {
    if (!filename) {
        return;
    }
    std::unique_ptr<CCDictionary, void (*)(CCDictionary*)> dict(createCCDictionaryWithContentsOfFile(filename),
                                                                 [](CCDictionary* d) { d->release(); });
    if (!dict) {
        CCLog("CCFileUtils: cannot read the lookup dictionary %s", filename);
        return;
    }
    auto* metadata = dynamic_cast<CCDictionary*>(dict->objectForKey(std::string("metadata")));
    const int version = metadata ? metadata->valueForKey(std::string("version"))->intValue() : 0;
    if (version != 1) {
        CCLog("CCFileUtils: %s: lookup dictionary version %d is not 1", filename, version);
        return;
    }
    setFilenameLookupDictionary(dynamic_cast<CCDictionary*>(dict->objectForKey(std::string("filenames"))));
}

std::string CCFileUtils::getNewFilename(const char* pszFileName) {
    if (!pszFileName) {
        return "";
    }
    auto* newName = m_pFilenameLookupDict
                        ? dynamic_cast<CCString*>(m_pFilenameLookupDict->objectForKey(std::string(pszFileName)))
                        : nullptr;
    return newName ? newName->m_sString : std::string(pszFileName);
}

unsigned char* CCFileUtils::getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName,
                                               unsigned long* pSize) {
    if (pSize) {
        *pSize = 0;
    }
    if (!pszZipFilePath || !pszFileName) {
        return nullptr;
    }
    ZipFile zip(pszZipFilePath);
    unsigned long size = 0;
    unsigned char* data = zip.isGood() ? zip.getFileData(pszFileName, &size) : nullptr;
    if (data && pSize) {
        *pSize = size;
    }
    return data;
}

std::string CCFileUtils::getStringFromFile(const std::string& filename) {
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(getFileData(filename.c_str(), "rb", &size));
    if (!data) {
        return "";
    }
    const char* text = reinterpret_cast<const char*>(data.get());
    return std::string(text, strnlen(text, size));
}

}  // namespace cocos2d
