#include "engine/studio/CCComRender.h"

#include <cstring>
#include <functional>

#include "engine/CCFileUtils.h"
#include "engine/CCNode.h"
#include "engine/CCParticleSystemQuad.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTMXTiledMap.h"
#include "engine/gui/UITouchGroup.h"
#include "engine/gui/UIWidget.h"
#include "engine/studio/CCArmature.h"
#include "engine/studio/CCArmatureDataManager.h"
#include "engine/studio/CCSGUIReader.h"
#include "scene_files.h"

namespace cocos2d {
namespace extension {

namespace {

// An export's armature is named after its file: "hero/Knight.ExportJson"
// holds "Knight".
std::string armatureNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

CCNode* spriteFrom(const scene_reader::ComponentFile& file, const std::function<bool(const std::string&)>& exists) {
    if (file.resourceType == 1) {
        if (!exists(file.sheet)) return nullptr;
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(file.sheet.c_str());
        return CCSprite::createWithSpriteFrameName(file.path.c_str());
    }
    return exists(file.path) ? CCSprite::create(file.path.c_str()) : nullptr;
}

CCNode* armatureFrom(const scene_reader::ComponentFile& file, const std::function<bool(const std::string&)>& exists) {
    if (!exists(file.path)) return nullptr;
    CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(file.path.c_str());
    const std::string name = armatureNameOf(file.path);
    if (!CCArmatureDataManager::sharedArmatureDataManager()->getArmatureData(name.c_str())) return nullptr;
    return CCArmature::create(name.c_str());
}

CCNode* layoutFrom(const scene_reader::ComponentFile& file) {
    ui::Widget* widget = GUIReader::shareReader()->widgetFromJsonFile(file.path.c_str());
    if (!widget) return nullptr;
    ui::TouchGroup* group = ui::TouchGroup::create();
    group->addWidget(widget);
    return group;
}

}  // namespace

CCComRender::CCComRender() { m_strName = "CCComRender"; }

CCComRender::CCComRender(CCNode* node, const char* comName) {
    m_strName = comName ? comName : "";
    setNode(node);
}

CCComRender::~CCComRender() { CC_SAFE_RELEASE(m_pRender); }

CCComRender* CCComRender::create() {
    auto* com = new CCComRender();
    com->autorelease();
    return com;
}

CCComRender* CCComRender::create(CCNode* pNode, const char* comName) {
    auto* com = new CCComRender(pNode, comName);
    com->autorelease();
    return com;
}

void CCComRender::onEnter() {
    if (m_pOwner && m_pRender && !m_pRender->getParent()) m_pOwner->addChild(m_pRender);
}

void CCComRender::onExit() {
    if (m_pOwner && m_pRender && m_pRender->getParent() == m_pOwner) m_pOwner->removeChild(m_pRender, true);
}

void CCComRender::setNode(CCNode* pNode) {
    if (pNode == m_pRender) return;
    if (pNode && pNode->getParent()) {
        CCLog("cocos2d: CCComRender: the node has a parent already; not set");
        return;
    }
    onExit();
    CC_SAFE_RETAIN(pNode);
    CC_SAFE_RELEASE(m_pRender);
    m_pRender = pNode;
    onEnter();
}

bool CCComRender::serialize(void* r) {
    if (!r) return false;
    const SceneComponentData& data = *static_cast<SceneComponentData*>(r);
    const std::string className = scene_reader::componentClass(data);
    scene_reader::ComponentFile file;
    if (!scene_reader::componentFile(data, className.c_str(), &file)) return false;
    if (file.path.empty()) {
        CCLog("cocos2d: SceneReader: a %s names no file, left out", className.c_str());
        return false;
    }
    const std::function<bool(const std::string&)> exists = [&data](const std::string& path) {
        return scene_reader::fileExists(data, path);
    };
    CCNode* node = nullptr;
    if (className == "CCSprite") {
        node = spriteFrom(file, exists);
    } else if (className == "CCTMXTiledMap") {
        if (exists(file.path)) node = CCTMXTiledMap::create(file.path.c_str());
    } else if (className == "CCParticleSystemQuad") {
        if (exists(file.path)) node = CCParticleSystemQuad::create(file.path.c_str());
    } else if (className == "CCArmature") {
        node = armatureFrom(file, exists);
    } else if (className == "GUIComponent") {
        if (exists(file.path)) node = layoutFrom(file);
    }
    if (!node) {
        CCLog("cocos2d: SceneReader: the %s %s cannot be made, left out", className.c_str(), file.path.c_str());
        return false;
    }
    setNode(node);
    return true;
}

}  // namespace extension
}  // namespace cocos2d
