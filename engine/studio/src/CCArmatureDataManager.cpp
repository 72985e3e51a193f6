#include "engine/studio/CCArmatureDataManager.h"

#include <algorithm>

#include "engine/CCFileUtils.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/studio/CCDataReaderHelper.h"
#include "armature_async_loader.h"
#include "xml_atlas_frames.h"

namespace cocos2d {
namespace extension {
namespace {

CCArmatureDataManager* s_sharedArmatureDataManager = nullptr;

std::string text(const char* s) { return s ? s : ""; }

}  // namespace

CCArmatureDataManager* CCArmatureDataManager::sharedArmatureDataManager() {
    if (!s_sharedArmatureDataManager) {
        s_sharedArmatureDataManager = new CCArmatureDataManager();
        s_sharedArmatureDataManager->init();
    }
    return s_sharedArmatureDataManager;
}

void CCArmatureDataManager::purge() {
    CCDataReaderHelper::purge();
    CC_SAFE_RELEASE_NULL(s_sharedArmatureDataManager);
}

CCArmatureDataManager::CCArmatureDataManager() = default;

CCArmatureDataManager::~CCArmatureDataManager() {
    if (m_pAsyncLoader) {
        m_pAsyncLoader->detach();
        m_pAsyncLoader->release();
    }
}

bool CCArmatureDataManager::init() { return true; }

void CCArmatureDataManager::addArmatureData(const char* id, CCArmatureData* armatureData, const char* configFilePath) {
    if (!id || !armatureData) {
        return;
    }
    if (RelativeData* data = getRelativeData(configFilePath)) {
        data->armatures.push_back(id);
    }
    m_armatureDatas.setObject(armatureData, std::string(id));
}

CCArmatureData* CCArmatureDataManager::getArmatureData(const char* id) {
    return id ? static_cast<CCArmatureData*>(m_armatureDatas.objectForKey(std::string(id))) : nullptr;
}

void CCArmatureDataManager::removeArmatureData(const char* id) {
    if (id) {
        m_armatureDatas.removeObjectForKey(std::string(id));
    }
}

void CCArmatureDataManager::addAnimationData(const char* id, CCAnimationData* animationData,
                                             const char* configFilePath) {
    if (!id || !animationData) {
        return;
    }
    if (RelativeData* data = getRelativeData(configFilePath)) {
        data->animations.push_back(id);
    }
    m_animationDatas.setObject(animationData, std::string(id));
}

CCAnimationData* CCArmatureDataManager::getAnimationData(const char* id) {
    return id ? static_cast<CCAnimationData*>(m_animationDatas.objectForKey(std::string(id))) : nullptr;
}

void CCArmatureDataManager::removeAnimationData(const char* id) {
    if (id) {
        m_animationDatas.removeObjectForKey(std::string(id));
    }
}

void CCArmatureDataManager::addTextureData(const char* id, CCTextureData* textureData, const char* configFilePath) {
    if (!id || !textureData) {
        return;
    }
    if (RelativeData* data = getRelativeData(configFilePath)) {
        data->textures.push_back(id);
    }
    m_textureDatas.setObject(textureData, std::string(id));
}

CCTextureData* CCArmatureDataManager::getTextureData(const char* id) {
    return id ? static_cast<CCTextureData*>(m_textureDatas.objectForKey(std::string(id))) : nullptr;
}

void CCArmatureDataManager::removeTextureData(const char* id) {
    if (id) {
        m_textureDatas.removeObjectForKey(std::string(id));
    }
}

void CCArmatureDataManager::addArmatureFileInfo(const char* configFilePath) {
    if (!configFilePath || !*configFilePath) {
        return;
    }
    addRelativeData(configFilePath);
    m_bAutoLoadSpriteFile = true;
    CCDataReaderHelper::sharedDataReaderHelper()->addDataFromFile(configFilePath);
}

void CCArmatureDataManager::addArmatureFileInfo(const char* imagePath, const char* plistPath,
                                                const char* configFilePath) {
    if (!configFilePath || !*configFilePath) {
        return;
    }
    addRelativeData(configFilePath);
    m_bAutoLoadSpriteFile = false;
    if (CCDataReaderHelper::sharedDataReaderHelper()->addDataFromFile(configFilePath)) {
        addSpriteFrameFromFile(plistPath, imagePath, configFilePath);
    }
}

void CCArmatureDataManager::addArmatureFileInfoAsync(const char* configFilePath, CCObject* target,
                                                     SEL_SCHEDULE selector) {
    loadAsync(nullptr, nullptr, configFilePath, true, target, selector, 0);
}

void CCArmatureDataManager::addArmatureFileInfoAsync(const char* imagePath, const char* plistPath,
                                                     const char* configFilePath, CCObject* target,
                                                     SEL_SCHEDULE selector) {
    loadAsync(imagePath, plistPath, configFilePath, false, target, selector, 0);
}

void CCArmatureDataManager::addArmatureFileInfoAsync(const char* configFilePath, int nHandler) {
    loadAsync(nullptr, nullptr, configFilePath, true, nullptr, nullptr, nHandler);
}

void CCArmatureDataManager::addArmatureFileInfoAsync(const char* imagePath, const char* plistPath,
                                                     const char* configFilePath, int nHandler) {
    loadAsync(imagePath, plistPath, configFilePath, false, nullptr, nullptr, nHandler);
}

void CCArmatureDataManager::loadAsync(const char* imagePath, const char* plistPath, const char* configFilePath,
                                      bool ownSheets, CCObject* target, SEL_SCHEDULE selector, int nHandler) {
    detail::ProgressCallback callback;
    CC_SAFE_RETAIN(target);  // until its last call
    callback.target = target;
    callback.selector = selector;
    callback.scriptHandler.reset(nHandler);
    const std::string config = text(configFilePath);
    if (!config.empty()) addRelativeData(config.c_str());
    if (!m_pAsyncLoader) m_pAsyncLoader = new detail::ArmatureAsyncLoader();
    // An empty path is read as no file: the progress still ends.
    m_pAsyncLoader->load(config, ownSheets, SpriteSheetInfo{text(plistPath), text(imagePath)}, std::move(callback));
}

bool CCArmatureDataManager::waitForAsyncData(int milliseconds) {
    return m_pAsyncLoader && m_pAsyncLoader->waitForRead(std::chrono::milliseconds(milliseconds));
}

void CCArmatureDataManager::addSpriteFrameFromFile(const char* plistPath, const char* imagePath,
                                                   const char* configFilePath) {
    if (!plistPath || !*plistPath) {
        return;
    }
    const SpriteSheetInfo sheet{plistPath, text(imagePath)};
    if (RelativeData* data = getRelativeData(configFilePath)) {
        const bool known = std::any_of(data->spriteSheets.begin(), data->spriteSheets.end(),
                                       [&](const SpriteSheetInfo& s) { return s.plistPath == sheet.plistPath; });
        if (known) {
            return;
        }
        data->spriteSheets.push_back(sheet);
    }
    std::vector<std::string> frames = loadSpriteFrames(sheet);
    if (RelativeData* data = getRelativeData(configFilePath); data && !frames.empty()) {
        data->atlasFrames[sheet.plistPath] = std::move(frames);
    }
}

void CCArmatureDataManager::removeArmatureFileInfo(const char* configFilePath) {
    const auto it = m_relativeDatas.find(text(configFilePath));
    if (it == m_relativeDatas.end()) {
        return;
    }
    const RelativeData data = it->second;
    m_relativeDatas.erase(it);
    for (const std::string& id : data.armatures) {
        removeArmatureData(id.c_str());
    }
    for (const std::string& id : data.animations) {
        removeAnimationData(id.c_str());
    }
    for (const std::string& id : data.textures) {
        removeTextureData(id.c_str());
    }
    for (const SpriteSheetInfo& sheet : data.spriteSheets) {
        const auto atlas = data.atlasFrames.find(sheet.plistPath);
        if (atlas == data.atlasFrames.end()) {
            unloadSpriteFrames(sheet);
            continue;
        }
        for (const std::string& name : atlas->second) {
            CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrameByName(name.c_str());
        }
    }
    CCDataReaderHelper::sharedDataReaderHelper()->removeConfigFile(configFilePath);
}

void CCArmatureDataManager::addRelativeData(const char* configFilePath) {
    m_relativeDatas.emplace(text(configFilePath), RelativeData());
}

RelativeData* CCArmatureDataManager::getRelativeData(const char* configFilePath) {
    const auto it = m_relativeDatas.find(text(configFilePath));
    return it == m_relativeDatas.end() ? nullptr : &it->second;
}

// The sheet's plist and image are found along the search paths; a sheet that
// is missing is named in one console line.
std::vector<std::string> CCArmatureDataManager::loadSpriteFrames(const SpriteSheetInfo& sheet) {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    if (!files->isFileExist(files->fullPathForFilename(sheet.plistPath))) {
        CCLog("armature sprite sheet %s: no such file", sheet.plistPath.c_str());
        return {};
    }
    if (!sheet.imagePath.empty() && !files->isFileExist(files->fullPathForFilename(sheet.imagePath))) {
        CCLog("armature sprite sheet %s: no image %s", sheet.plistPath.c_str(), sheet.imagePath.c_str());
        return {};
    }
    // A texture atlas in XML stands where a property list would.
    if (isXmlAtlas(sheet.plistPath)) {
        return addXmlAtlasFrames(sheet);
    }
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    if (sheet.imagePath.empty()) {
        cache->addSpriteFramesWithFile(sheet.plistPath.c_str());
    } else {
        cache->addSpriteFramesWithFile(sheet.plistPath.c_str(), sheet.imagePath.c_str());
    }
    return {};
}

void CCArmatureDataManager::unloadSpriteFrames(const SpriteSheetInfo& sheet) {
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(sheet.plistPath.c_str());
}

}  // namespace extension
}  // namespace cocos2d
