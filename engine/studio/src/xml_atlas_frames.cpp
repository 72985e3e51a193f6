#include "xml_atlas_frames.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "engine/studio/CCDataReaderHelper.h"
#include "xml_export_reader.h"

namespace cocos2d {
namespace extension {
namespace {

void report(const SpriteSheetInfo& sheet, const std::string& what) {
    CCLog("armature sprite sheet %s: %s", sheet.plistPath.c_str(), what.c_str());
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool isXmlAtlas(const std::string& path) {
    if (path.size() < 4) return false;
    std::string extension = path.substr(path.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".xml";
}

std::vector<std::string> addXmlAtlasFrames(const SpriteSheetInfo& sheet) {
    std::vector<std::string> names;
    // Size first, so a huge file is never read whole.
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(sheet.plistPath.c_str());
    struct stat st {};
    if (stat(fullPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        report(sheet, "no such file");
        return names;
    }
    if (static_cast<unsigned long long>(st.st_size) > CCDataReaderHelper::kMaxFileSize) {
        report(sheet, formatted("%lld bytes, more than the %lu allowed, refused", static_cast<long long>(st.st_size),
                                CCDataReaderHelper::kMaxFileSize));
        return names;
    }
    unsigned long size = 0;
    // The decrypting reader names a file it cannot decrypt itself.
    std::unique_ptr<unsigned char[]> data(
        CCFileCrypto::sharedFileCrypto()->getFileData(sheet.plistPath.c_str(), "rb", &size));
    if (!data) {
        return names;
    }
    XmlAtlas atlas;
    std::string why;
    if (!readXmlAtlas(reinterpret_cast<const char*>(data.get()), size, &atlas, &why)) {
        report(sheet, why);
        return names;
    }
    std::string image = sheet.imagePath;
    if (image.empty()) {
        if (atlas.imagePath.empty()) {
            report(sheet, "the texture atlas names no image");
            return names;
        }
        if (!staysInFolder(atlas.imagePath)) {
            report(sheet, "texture atlas image " + quoted(atlas.imagePath) + " is outside the atlas's folder, refused");
            return names;
        }
        image = folderOf(sheet.plistPath) + atlas.imagePath;
    }
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(image.c_str());
    if (!texture) {
        report(sheet, "no image " + image);
        return names;
    }
    const CCSize imageSize = texture->getContentSizeInPixels();
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const AtlasFrame& frame : atlas.frames) {
        if (frame.rect.origin.x + frame.atlasSize.width > imageSize.width ||
            frame.rect.origin.y + frame.atlasSize.height > imageSize.height) {
            atlas.problem("sub-texture " + quoted(frame.name) + " reaches past the image, skipped");
            continue;
        }
        CCSpriteFrame* made =
            CCSpriteFrame::createWithTexture(texture, frame.rect, frame.rotated, frame.offset, frame.originalSize);
        cache->addSpriteFrame(made, frame.name.c_str());
        names.push_back(frame.name);
    }
    if (atlas.problemCount == 1) {
        report(sheet, atlas.firstProblem);
    } else if (atlas.problemCount > 1) {
        report(sheet, formatted("%s (and %d more problems)", atlas.firstProblem.c_str(), atlas.problemCount - 1));
    }
    return names;
}

}  // namespace extension
}  // namespace cocos2d
