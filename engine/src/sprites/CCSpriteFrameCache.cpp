#include "engine/CCSpriteFrameCache.h"

#include <cmath>
#include <vector>

#include "engine/CCArray.h"
#include "engine/CCDictionary.h"
#include "engine/CCFileUtils.h"
#include "engine/CCNS.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCString.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"

namespace cocos2d {

namespace {

CCSpriteFrameCache* s_sharedSpriteFrameCache = nullptr;

CCDictionary* dictionaryAt(CCDictionary* dict, const char* key) {
    return dict ? dynamic_cast<CCDictionary*>(dict->objectForKey(std::string(key))) : nullptr;
}

const char* textAt(CCDictionary* dict, const char* key) { return dict->valueForKey(std::string(key))->getCString(); }

float floatAt(CCDictionary* dict, const char* key) {
    const float v = dict->valueForKey(std::string(key))->floatValue();
    return std::isfinite(v) ? v : 0.0f;
}

}  // namespace

CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCache() {
    if (!s_sharedSpriteFrameCache) {
        s_sharedSpriteFrameCache = new CCSpriteFrameCache();
        s_sharedSpriteFrameCache->init();
    }
    return s_sharedSpriteFrameCache;
}

void CCSpriteFrameCache::purgeSharedSpriteFrameCache() { CC_SAFE_RELEASE_NULL(s_sharedSpriteFrameCache); }

CCSpriteFrameCache::~CCSpriteFrameCache() {
    CC_SAFE_RELEASE(m_pSpriteFrames);
    CC_SAFE_RELEASE(m_pSpriteFramesAliases);
    if (s_sharedSpriteFrameCache == this) s_sharedSpriteFrameCache = nullptr;
}

bool CCSpriteFrameCache::init() {
    if (!m_pSpriteFrames) m_pSpriteFrames = new CCDictionary();
    if (!m_pSpriteFramesAliases) m_pSpriteFramesAliases = new CCDictionary();
    return true;
}

void CCSpriteFrameCache::addSpriteFramesWithDictionary(CCDictionary* dictionary, CCTexture2D* texture) {
    CCDictionary* metadata = dictionaryAt(dictionary, "metadata");
    CCDictionary* frames = dictionaryAt(dictionary, "frames");
    if (!frames) {
        CCLog("cocos2d: CCSpriteFrameCache: the sheet has no frames");
        return;
    }
    const int format = metadata ? metadata->valueForKey(std::string("format"))->intValue() : 0;
    if (format < 0 || format > 3) {
        CCLog("cocos2d: CCSpriteFrameCache: unsupported sheet format %d", format);
        return;
    }
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(frames, element) {
        auto* frameDict = dynamic_cast<CCDictionary*>(element->getObject());
        const std::string name = element->getStrKey();
        if (!frameDict || m_pSpriteFrames->objectForKey(name)) continue;
        CCSpriteFrame* frame = nullptr;
        if (format == 0) {
            const float x = floatAt(frameDict, "x");
            const float y = floatAt(frameDict, "y");
            const float w = floatAt(frameDict, "width");
            const float h = floatAt(frameDict, "height");
            const float ox = floatAt(frameDict, "offsetX");
            const float oy = floatAt(frameDict, "offsetY");
            const float ow = std::fabs(floatAt(frameDict, "originalWidth"));
            const float oh = std::fabs(floatAt(frameDict, "originalHeight"));
            if (ow == 0 || oh == 0) {
                CCLog("cocos2d: WARNING: originalWidth/Height not found on the CCSpriteFrame '%s'", name.c_str());
            }
            frame = CCSpriteFrame::createWithTexture(texture, CCRect(x, y, w, h), false, CCPoint(ox, oy),
                                                     CCSize(std::floor(ow), std::floor(oh)));
        } else if (format == 1 || format == 2) {
            const CCRect rect = CCRectFromString(textAt(frameDict, "frame"));
            const bool rotated = format == 2 && frameDict->valueForKey(std::string("rotated"))->boolValue();
            const CCPoint offset = CCPointFromString(textAt(frameDict, "offset"));
            const CCSize sourceSize = CCSizeFromString(textAt(frameDict, "sourceSize"));
            frame = CCSpriteFrame::createWithTexture(texture, rect, rotated, offset, sourceSize);
        } else {
            const CCSize spriteSize = CCSizeFromString(textAt(frameDict, "spriteSize"));
            const CCPoint spriteOffset = CCPointFromString(textAt(frameDict, "spriteOffset"));
            const CCSize spriteSourceSize = CCSizeFromString(textAt(frameDict, "spriteSourceSize"));
            const CCRect textureRect = CCRectFromString(textAt(frameDict, "textureRect"));
            const bool textureRotated = frameDict->valueForKey(std::string("textureRotated"))->boolValue();
            if (auto* aliases = dynamic_cast<CCArray*>(frameDict->objectForKey(std::string("aliases")))) {
                for (CCObject* object : aliases->objects()) {
                    auto* alias = dynamic_cast<CCString*>(object);
                    if (!alias) continue;
                    if (m_pSpriteFramesAliases->objectForKey(std::string(alias->getCString()))) {
                        CCLog("cocos2d: WARNING: an alias with name %s already exists", alias->getCString());
                    }
                    m_pSpriteFramesAliases->setObject(CCString::create(name), std::string(alias->getCString()));
                }
            }
            frame = CCSpriteFrame::createWithTexture(
                texture, CCRect(textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height),
                textureRotated, spriteOffset, spriteSourceSize);
        }
        if (frame) m_pSpriteFrames->setObject(frame, name);
    }
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* pszPlist, CCTexture2D* pobTexture) {
    if (!pszPlist || !pobTexture) return;
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(pszPlist);
    CCDictionary* dict = CCDictionary::createWithContentsOfFileThreadSafe(fullPath.c_str());
    if (!dict) {
        CCLog("cocos2d: CCSpriteFrameCache: cannot read %s", pszPlist);
        return;
    }
    addSpriteFramesWithDictionary(dict, pobTexture);
    dict->release();
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist, const char* textureFileName) {
    if (!textureFileName) return;
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(textureFileName);
    if (texture) {
        addSpriteFramesWithFile(plist, texture);
    } else {
        CCLog("cocos2d: CCSpriteFrameCache: couldn't load texture file. File not found %s", textureFileName);
    }
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* pszPlist) {
    if (!pszPlist || m_pLoadedFileNames.count(pszPlist)) return;
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(pszPlist);
    CCDictionary* dict = CCDictionary::createWithContentsOfFileThreadSafe(fullPath.c_str());
    if (!dict) {
        CCLog("cocos2d: CCSpriteFrameCache: cannot read %s", pszPlist);
        return;
    }
    std::string texturePath;
    if (CCDictionary* metadata = dictionaryAt(dict, "metadata")) {
        texturePath = textAt(metadata, "textureFileName");
    }
    if (!texturePath.empty()) {
        // Beside the sheet.
        texturePath = CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(texturePath.c_str(), fullPath.c_str());
    } else {
        texturePath = pszPlist;
        const size_t dot = texturePath.find_last_of('.');
        const size_t slash = texturePath.find_last_of('/');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) texturePath.erase(dot);
        texturePath += ".png";
        CCLog("cocos2d: CCSpriteFrameCache: Trying to use file %s as texture", texturePath.c_str());
    }
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(texturePath.c_str());
    if (texture) {
        addSpriteFramesWithDictionary(dict, texture);
        m_pLoadedFileNames.insert(pszPlist);
    } else {
        CCLog("cocos2d: CCSpriteFrameCache: Couldn't load texture");
    }
    dict->release();
}

void CCSpriteFrameCache::addSpriteFrame(CCSpriteFrame* pobFrame, const char* pszFrameName) {
    if (pobFrame && pszFrameName) m_pSpriteFrames->setObject(pobFrame, std::string(pszFrameName));
}

void CCSpriteFrameCache::removeSpriteFrames() {
    m_pSpriteFrames->removeAllObjects();
    m_pSpriteFramesAliases->removeAllObjects();
    m_pLoadedFileNames.clear();
}

void CCSpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> unused;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pSpriteFrames, element) {
        if (element->getObject()->retainCount() == 1) unused.push_back(element->getStrKey());
    }
    for (const std::string& name : unused) m_pSpriteFrames->removeObjectForKey(name);
    // Sheets lose their frames: they may be loaded again.
    if (!unused.empty()) m_pLoadedFileNames.clear();
}

void CCSpriteFrameCache::removeSpriteFrameByName(const char* pszName) {
    if (!pszName) return;
    const std::string name = pszName;
    if (auto* key = dynamic_cast<CCString*>(m_pSpriteFramesAliases->objectForKey(name))) {
        const std::string target = key->getCString();
        m_pSpriteFramesAliases->removeObjectForKey(name);
        m_pSpriteFrames->removeObjectForKey(target);
    } else {
        m_pSpriteFrames->removeObjectForKey(name);
    }
    m_pLoadedFileNames.clear();
}

void CCSpriteFrameCache::removeSpriteFramesFromDictionary(CCDictionary* dictionary) {
    CCDictionary* frames = dictionaryAt(dictionary, "frames");
    if (!frames) return;
    std::vector<std::string> names;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(frames, element) {
        if (m_pSpriteFrames->objectForKey(std::string(element->getStrKey()))) names.push_back(element->getStrKey());
    }
    for (const std::string& name : names) m_pSpriteFrames->removeObjectForKey(name);
}

void CCSpriteFrameCache::removeSpriteFramesFromFile(const char* plist) {
    if (!plist) return;
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    CCDictionary* dict = CCDictionary::createWithContentsOfFileThreadSafe(fullPath.c_str());
    if (!dict) return;
    removeSpriteFramesFromDictionary(dict);
    dict->release();
    m_pLoadedFileNames.erase(plist);
}

void CCSpriteFrameCache::removeSpriteFramesFromTexture(CCTexture2D* texture) {
    std::vector<std::string> names;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pSpriteFrames, element) {
        auto* frame = static_cast<CCSpriteFrame*>(element->getObject());
        if (frame->getTexture() == texture) names.push_back(element->getStrKey());
    }
    for (const std::string& name : names) m_pSpriteFrames->removeObjectForKey(name);
}

CCSpriteFrame* CCSpriteFrameCache::spriteFrameByName(const char* pszName) {
    if (!pszName) return nullptr;
    auto* frame = static_cast<CCSpriteFrame*>(m_pSpriteFrames->objectForKey(std::string(pszName)));
    if (!frame) {
        if (auto* key = dynamic_cast<CCString*>(m_pSpriteFramesAliases->objectForKey(std::string(pszName)))) {
            frame = static_cast<CCSpriteFrame*>(m_pSpriteFrames->objectForKey(std::string(key->getCString())));
        }
        if (!frame) CCLog("cocos2d: CCSpriteFrameCache: Frame '%s' not found", pszName);
    }
    return frame;
}

}  // namespace cocos2d
