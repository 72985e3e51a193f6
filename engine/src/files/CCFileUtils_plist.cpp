// The file utilities' property-list readers.
#include <memory>

#include "engine/CCArray.h"
#include "engine/CCDictionary.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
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

}  // namespace cocos2d
