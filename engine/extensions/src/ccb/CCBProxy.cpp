// The script side's reader.
#include "engine/extensions/CCBProxy.h"

#include "engine/CCLabelBMFont.h"
#include "engine/CCLabelTTF.h"
#include "engine/CCMenu.h"
#include "engine/CCMenuItem.h"
#include "engine/CCParticleSystemQuad.h"
#include "engine/CCScriptHandlerRef.h"
#include "engine/CCSprite.h"
#include "engine/extensions/CCControlButton.h"
#include "engine/extensions/CCScrollView.h"
#include "engine/gui/CCScale9Sprite.h"

namespace cocos2d::extension {

namespace {

template <class T>
bool isA(CCNode* node) {
    return dynamic_cast<T*>(node) != nullptr;
}

struct Kind {
    const char* name;
    bool (*test)(CCNode*);
};

// Subclasses before their bases.
const Kind kKinds[] = {
    {"CCLabelTTF", isA<CCLabelTTF>},
    {"CCLabelBMFont", isA<CCLabelBMFont>},
    {"CCSprite", isA<CCSprite>},
    {"CCControlButton", isA<CCControlButton>},
    {"CCControl", isA<CCControl>},
    {"CCScale9Sprite", isA<CCScale9Sprite>},
    {"CCMenuItemImage", isA<CCMenuItemImage>},
    {"CCMenuItemSprite", isA<CCMenuItemSprite>},
    {"CCMenuItemLabel", isA<CCMenuItemLabel>},
    {"CCMenuItem", isA<CCMenuItem>},
    {"CCMenu", isA<CCMenu>},
    {"CCLayerGradient", isA<CCLayerGradient>},
    {"CCLayerColor", isA<CCLayerColor>},
    {"CCScrollView", isA<CCScrollView>},
    {"CCLayer", isA<CCLayer>},
    {"CCParticleSystemQuad", isA<CCParticleSystemQuad>},
    {"CCParticleSystem", isA<CCParticleSystem>},
};

}  // namespace

CCBReader* CCBProxy::createCCBReader() {
    auto* reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
    reader->autorelease();
    return reader;
}

CCNode* CCBProxy::readCCBFromFile(const char* pszFileName, CCBReader* pCCBReader, bool bSetOwner) {
    if (!pCCBReader) return nullptr;
    return pCCBReader->readNodeGraphFromFile(pszFileName, bSetOwner ? this : nullptr);
}

const char* CCBProxy::getNodeTypeName(CCNode* pNode) {
    if (!pNode) return "No Support";
    for (const Kind& kind : kKinds) {
        if (kind.test(pNode)) return kind.name;
    }
    return "CCNode";
}

void CCBProxy::setCallback(CCNode* pNode, int nHandler, int nControlEvents) {
    if (auto* item = dynamic_cast<CCMenuItem*>(pNode)) {
        item->registerScriptTapHandler(nHandler);
    } else if (auto* control = dynamic_cast<CCControl*>(pNode)) {
        const CCControlEvent events = nControlEvents > 0 ? static_cast<CCControlEvent>(nControlEvents)
                                                         : static_cast<CCControlEvent>(CCControlEventTouchUpInside);
        control->addHandleOfControlEvent(nHandler, events);
    } else {
        CCScriptHandlerRef unused(nHandler);
    }
}

}  // namespace cocos2d::extension
