#include "engine/CCScene.h"

#include "engine/CCDirector.h"

namespace cocos2d {

CCScene::CCScene() {
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCScene::~CCScene() = default;

bool CCScene::init() {
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    return true;
}

CCScene* CCScene::create() {
    CCScene* scene = new CCScene();
    return ccAutoreleased(scene, scene->init());
}

}  // namespace cocos2d
