// The standard node loaders: each makes its class's nodes and takes the
// properties the editor gives that class, passing the others to the loaders
// of its base classes and at last to the node's own.
#include <cstring>
#include <vector>

#include "ccb/ccb_nodes.h"
#include "engine/CCLabelBMFont.h"
#include "engine/CCLabelTTF.h"
#include "engine/CCLayer.h"
#include "engine/CCMenu.h"
#include "engine/CCMenuItem.h"
#include "engine/CCParticleSystemQuad.h"
#include "engine/CCSprite.h"
#include "engine/CCString.h"
#include "engine/extensions/CCBReader.h"
#include "engine/extensions/CCControlButton.h"
#include "engine/extensions/CCScrollView.h"
#include "engine/gui/CCScale9Sprite.h"

namespace cocos2d::extension {

namespace {

using Value = CCBPropertyValue;
using Handler = bool (*)(CCNode*, const char*, const Value&);

bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The editor's state suffixes "|1" to "|4": normal, highlighted, disabled, selected.
bool stateProperty(const char* name, const char* prefix, CCControlState& state) {
    const size_t n = std::strlen(prefix);
    if (std::strncmp(name, prefix, n) != 0 || name[n] != '|' || name[n + 1] < '1' || name[n + 1] > '4' ||
        name[n + 2] != '\0') {
        return false;
    }
    state = 1u << (name[n + 1] - '1');
    return true;
}

bool layerProp(CCNode* node, const char* name, const Value& v) {
    auto* layer = static_cast<CCLayer*>(node);
    if (is(name, "isTouchEnabled")) {
        layer->setTouchEnabled(v.b[0]);
    } else if (is(name, "isAccelerometerEnabled")) {
        layer->setAccelerometerEnabled(v.b[0]);
    } else if (is(name, "isKeyboardEnabled")) {
        layer->setKeypadEnabled(v.b[0]);
    } else if (!is(name, "isMouseEnabled")) {
        return false;
    }
    return true;
}

// Colour, opacity and blending, for every class that has them.
bool rgbaProp(CCNode* node, const char* name, const Value& v) {
    if (is(name, "color") || is(name, "opacity")) {
        auto* rgba = dynamic_cast<CCRGBAProtocol*>(node);
        if (!rgba) return false;
        if (is(name, "color")) {
            rgba->setColor(v.color);
        } else {
            rgba->setOpacity(static_cast<GLubyte>(v.i[0]));
        }
        return true;
    }
    if (is(name, "blendFunc")) {
        if (auto* blend = dynamic_cast<CCBlendProtocol*>(node)) {
            blend->setBlendFunc(ccBlendFunc{static_cast<GLenum>(v.i[0]), static_cast<GLenum>(v.i[1])});
        }
        return true;
    }
    return false;
}

bool gradientProp(CCNode* node, const char* name, const Value& v) {
    auto* layer = static_cast<CCLayerGradient*>(node);
    if (is(name, "startColor")) {
        layer->setStartColor(v.color);
    } else if (is(name, "endColor")) {
        layer->setEndColor(v.color);
    } else if (is(name, "startOpacity")) {
        layer->setStartOpacity(static_cast<GLubyte>(v.i[0]));
    } else if (is(name, "endOpacity")) {
        layer->setEndOpacity(static_cast<GLubyte>(v.i[0]));
    } else if (is(name, "vector")) {
        layer->setVector(CCPoint(v.f[0], v.f[1]));
    } else {
        return false;
    }
    return true;
}

bool spriteProp(CCNode* node, const char* name, const Value& v) {
    auto* sprite = static_cast<CCSprite*>(node);
    if (is(name, "displayFrame")) {
        if (v.frame) sprite->setDisplayFrame(v.frame);
    } else if (is(name, "flip")) {
        sprite->setFlipX(v.b[0]);
        sprite->setFlipY(v.b[1]);
    } else {
        return false;
    }
    return true;
}

bool labelTTFProp(CCNode* node, const char* name, const Value& v) {
    auto* label = static_cast<CCLabelTTF*>(node);
    if (is(name, "string")) {
        label->setString(v.s.c_str());
    } else if (is(name, "fontName")) {
        label->setFontName(v.s.c_str());
    } else if (is(name, "fontSize")) {
        label->setFontSize(v.f[0]);
    } else if (is(name, "dimensions")) {
        label->setDimensions(CCSize(v.f[2], v.f[3]));
    } else if (is(name, "horizontalAlignment")) {
        label->setHorizontalAlignment(static_cast<CCTextAlignment>(v.i[0]));
    } else if (is(name, "verticalAlignment")) {
        label->setVerticalAlignment(static_cast<CCVerticalTextAlignment>(v.i[0]));
    } else {
        return false;
    }
    return true;
}

bool labelBMFontProp(CCNode* node, const char* name, const Value& v) {
    auto* label = static_cast<CCLabelBMFont*>(node);
    if (is(name, "fntFile")) {
        if (!v.s.empty()) label->setFntFile(v.s.c_str());
    } else if (is(name, "string")) {
        label->setString(v.s.c_str());
    } else {
        return false;
    }
    return true;
}

bool menuItemImageProp(CCNode* node, const char* name, const Value& v) {
    auto* item = static_cast<CCMenuItemImage*>(node);
    if (is(name, "normalSpriteFrame")) {
        if (v.frame) item->setNormalSpriteFrame(v.frame);
    } else if (is(name, "selectedSpriteFrame")) {
        if (v.frame) item->setSelectedSpriteFrame(v.frame);
    } else if (is(name, "disabledSpriteFrame")) {
        if (v.frame) item->setDisabledSpriteFrame(v.frame);
    } else if (is(name, "isEnabled")) {
        item->setEnabled(v.b[0]);
    } else {
        return false;
    }
    return true;
}

bool scale9Prop(CCNode* node, const char* name, const Value& v) {
    auto* sprite = static_cast<CCScale9Sprite*>(node);
    if (is(name, "spriteFrame")) {
        if (v.frame) sprite->setSpriteFrame(v.frame);
    } else if (is(name, "preferedSize")) {
        sprite->setPreferredSize(CCSize(v.f[2], v.f[3]));
    } else if (is(name, "contentSize")) {
        sprite->setPreferredSize(CCSize(v.f[2], v.f[3]));
    } else if (is(name, "insetLeft")) {
        sprite->setInsetLeft(v.f[0]);
    } else if (is(name, "insetTop")) {
        sprite->setInsetTop(v.f[0]);
    } else if (is(name, "insetRight")) {
        sprite->setInsetRight(v.f[0]);
    } else if (is(name, "insetBottom")) {
        sprite->setInsetBottom(v.f[0]);
    } else {
        return false;
    }
    return true;
}

bool controlButtonProp(CCNode* node, const char* name, const Value& v) {
    auto* button = static_cast<CCControlButton*>(node);
    CCControlState state = CCControlStateNormal;
    if (is(name, "enabled")) {
        button->setEnabled(v.b[0]);
    } else if (is(name, "selected")) {
        button->setSelected(v.b[0]);
    } else if (is(name, "zoomOnTouchDown")) {
        button->setZoomOnTouchDown(v.b[0]);
    } else if (is(name, "labelAnchorPoint")) {
        button->setLabelAnchorPoint(CCPoint(v.f[0], v.f[1]));
    } else if (is(name, "preferedSize")) {
        button->setPreferredSize(CCSize(v.f[2], v.f[3]));
    } else if (stateProperty(name, "title", state)) {
        button->setTitleForState(CCString::create(v.s), state);
    } else if (stateProperty(name, "titleTTF", state)) {
        button->setTitleTTFForState(v.s.c_str(), state);
    } else if (stateProperty(name, "titleTTFSize", state)) {
        button->setTitleTTFSizeForState(v.f[0], state);
    } else if (stateProperty(name, "titleColor", state)) {
        button->setTitleColorForState(v.color, state);
    } else if (stateProperty(name, "backgroundSpriteFrame", state)) {
        if (v.frame) button->setBackgroundSpriteFrameForState(v.frame, state);
    } else {
        return false;
    }
    return true;
}

bool scrollViewProp(CCNode* node, const char* name, const Value& v) {
    auto* view = static_cast<CCScrollView*>(node);
    if (is(name, "container")) {
        if (v.node) view->setContainer(v.node);
    } else if (is(name, "direction")) {
        if (v.i[0] >= kCCScrollViewDirectionNone && v.i[0] <= kCCScrollViewDirectionBoth) {
            view->setDirection(static_cast<CCScrollViewDirection>(v.i[0]));
        }
    } else if (is(name, "clipsToBounds")) {
        view->setClippingToBounds(v.b[0]);
    } else if (is(name, "bounces")) {
        view->setBounceable(v.b[0]);
    } else if (is(name, "scale")) {
        view->setZoomScale(v.f[0]);
    } else if (is(name, "contentSize")) {
        view->setViewSize(CCSize(v.f[2], v.f[3]));
    } else {
        return false;
    }
    return true;
}

bool particleProp(CCNode* node, const char* name, const Value& v) {
    auto* ps = static_cast<CCParticleSystemQuad*>(node);
    const ccColor4F c0{v.f[0], v.f[1], v.f[2], v.f[3]};
    const ccColor4F c1{v.f[4], v.f[5], v.f[6], v.f[7]};
    struct Pair {
        const char* name;
        void (CCParticleSystem::*set)(float);
        void (CCParticleSystem::*setVar)(float);
    };
    static const Pair kPairs[] = {
        {"life", &CCParticleSystem::setLife, &CCParticleSystem::setLifeVar},
        {"startSize", &CCParticleSystem::setStartSize, &CCParticleSystem::setStartSizeVar},
        {"endSize", &CCParticleSystem::setEndSize, &CCParticleSystem::setEndSizeVar},
        {"startSpin", &CCParticleSystem::setStartSpin, &CCParticleSystem::setStartSpinVar},
        {"endSpin", &CCParticleSystem::setEndSpin, &CCParticleSystem::setEndSpinVar},
        {"angle", &CCParticleSystem::setAngle, &CCParticleSystem::setAngleVar},
        {"speed", &CCParticleSystem::setSpeed, &CCParticleSystem::setSpeedVar},
        {"tangentialAccel", &CCParticleSystem::setTangentialAccel, &CCParticleSystem::setTangentialAccelVar},
        {"radialAccel", &CCParticleSystem::setRadialAccel, &CCParticleSystem::setRadialAccelVar},
        {"startRadius", &CCParticleSystem::setStartRadius, &CCParticleSystem::setStartRadiusVar},
        {"endRadius", &CCParticleSystem::setEndRadius, &CCParticleSystem::setEndRadiusVar},
        {"rotatePerSecond", &CCParticleSystem::setRotatePerSecond, &CCParticleSystem::setRotatePerSecondVar},
    };
    for (const Pair& pair : kPairs) {
        if (is(name, pair.name)) {
            (ps->*pair.set)(v.f[0]);
            (ps->*pair.setVar)(v.f[1]);
            return true;
        }
    }
    if (is(name, "emitterMode")) {
        if (v.i[0] == kCCParticleModeGravity || v.i[0] == kCCParticleModeRadius) ps->setEmitterMode(v.i[0]);
    } else if (is(name, "posVar")) {
        ps->setPosVar(CCPoint(v.f[0], v.f[1]));
    } else if (is(name, "emissionRate")) {
        ps->setEmissionRate(v.f[0]);
    } else if (is(name, "duration")) {
        ps->setDuration(v.f[0]);
    } else if (is(name, "totalParticles")) {
        if (v.i[0] > 0) ps->setTotalParticles(static_cast<unsigned>(v.i[0]));
    } else if (is(name, "gravity")) {
        ps->setGravity(CCPoint(v.f[0], v.f[1]));
    } else if (is(name, "startColor")) {
        ps->setStartColor(c0);
        ps->setStartColorVar(c1);
    } else if (is(name, "endColor")) {
        ps->setEndColor(c0);
        ps->setEndColorVar(c1);
    } else if (is(name, "texture")) {
        if (v.texture) ps->setTexture(v.texture);
    } else {
        return false;
    }
    return true;
}

bool ccbFileProp(CCNode* node, const char* name, const Value& v) {
    if (!is(name, "ccbFile")) return false;
    static_cast<detail::CCBFileNode*>(node)->setCCBFileNode(v.node);
    return true;
}

// A loader from a maker and the property handlers of the class and its
// bases, most particular first.
class TableLoader : public CCNodeLoader {
public:
    TableLoader(CCNode* (*make)(), std::vector<Handler> handlers) : m_make(make), m_handlers(std::move(handlers)) {}
    CCNode* createCCNode(CCNode*, CCBReader*) override { return m_make(); }
    bool onHandleProp(CCNode* pNode, CCNode* pParent, const char* pName, const CCBPropertyValue& value,
                      CCBReader* pReader) override {
        for (Handler h : m_handlers) {
            if (h(pNode, pName, value)) return true;
        }
        return CCNodeLoader::onHandleProp(pNode, pParent, pName, value, pReader);
    }

private:
    CCNode* (*m_make)();
    std::vector<Handler> m_handlers;
};

template <class T>
CCNode* make() {
    return T::create();
}

CCNode* makeParticles() { return CCParticleSystemQuad::createWithTotalParticles(1); }
CCNode* makeBMFont() { return CCLabelBMFont::create(); }

}  // namespace

bool CCNodeLoader::onHandleProp(CCNode* node, CCNode*, const char* name, const CCBPropertyValue& v, CCBReader*) {
    if (is(name, "position")) {
        node->setPosition(CCPoint(v.f[2], v.f[3]));
    } else if (is(name, "contentSize")) {
        node->setContentSize(CCSize(v.f[2], v.f[3]));
    } else if (is(name, "anchorPoint")) {
        node->setAnchorPoint(CCPoint(v.f[0], v.f[1]));
    } else if (is(name, "scale")) {
        node->setScaleX(v.f[0]);
        node->setScaleY(v.f[1]);
    } else if (is(name, "rotation")) {
        node->setRotation(v.f[0]);
    } else if (is(name, "rotationX")) {
        node->setRotationX(v.f[0]);
    } else if (is(name, "rotationY")) {
        node->setRotationY(v.f[0]);
    } else if (is(name, "skew")) {
        node->setSkewX(v.f[0]);
        node->setSkewY(v.f[1]);
    } else if (is(name, "tag")) {
        node->setTag(v.i[0]);
    } else if (is(name, "ignoreAnchorPointForPosition")) {
        node->ignoreAnchorPointForPosition(v.b[0]);
    } else if (is(name, "visible")) {
        node->setVisible(v.b[0]);
    } else {
        return false;
    }
    return true;
}

CCNodeLoaderLibrary::~CCNodeLoaderLibrary() { purge(true); }

CCNodeLoaderLibrary* CCNodeLoaderLibrary::library() {
    auto* library = new CCNodeLoaderLibrary();
    library->autorelease();
    return library;
}

CCNodeLoaderLibrary* CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary() {
    CCNodeLoaderLibrary* library = CCNodeLoaderLibrary::library();
    library->registerDefaultCCNodeLoaders();
    return library;
}

void CCNodeLoaderLibrary::registerDefaultCCNodeLoaders() {
    struct Entry {
        const char* name;
        CCNode* (*make)();
        std::vector<Handler> handlers;
    };
    const Entry entries[] = {
        {"CCNode", make<CCNode>, {}},
        {"CCLayer", make<CCLayer>, {layerProp}},
        {"CCLayerColor", make<CCLayerColor>, {rgbaProp, layerProp}},
        {"CCLayerGradient", make<CCLayerGradient>, {gradientProp, rgbaProp, layerProp}},
        {"CCSprite", make<CCSprite>, {spriteProp, rgbaProp}},
        {"CCLabelTTF", make<CCLabelTTF>, {labelTTFProp, rgbaProp}},
        {"CCLabelBMFont", makeBMFont, {labelBMFontProp, rgbaProp}},
        {"CCMenu", make<CCMenu>, {layerProp}},
        {"CCMenuItemImage", make<CCMenuItemImage>, {menuItemImageProp}},
        {"CCControlButton", make<CCControlButton>, {controlButtonProp, rgbaProp}},
        {"CCScale9Sprite", make<CCScale9Sprite>, {scale9Prop, rgbaProp}},
        {"CCScrollView", make<CCScrollView>, {scrollViewProp}},
        {"CCParticleSystemQuad", makeParticles, {particleProp}},
        {"CCBFile", make<detail::CCBFileNode>, {ccbFileProp}},
    };
    for (const Entry& e : entries) {
        auto* loader = new TableLoader(e.make, e.handlers);
        registerCCNodeLoader(e.name, loader);
        loader->release();
    }
}

void CCNodeLoaderLibrary::registerCCNodeLoader(const char* pClassName, CCNodeLoader* pLoader) {
    if (!pClassName || !pLoader) return;
    pLoader->retain();
    unregisterCCNodeLoader(pClassName);
    m_loaders[pClassName] = pLoader;
}

void CCNodeLoaderLibrary::unregisterCCNodeLoader(const char* pClassName) {
    if (!pClassName) return;
    auto it = m_loaders.find(pClassName);
    if (it == m_loaders.end()) return;
    it->second->release();
    m_loaders.erase(it);
}

CCNodeLoader* CCNodeLoaderLibrary::getCCNodeLoader(const char* pClassName) {
    auto it = m_loaders.find(pClassName ? pClassName : "");
    return it == m_loaders.end() ? nullptr : it->second;
}

void CCNodeLoaderLibrary::purge(bool releaseLoaders) {
    if (releaseLoaders) {
        for (auto& entry : m_loaders) entry.second->release();
    }
    m_loaders.clear();
}

}  // namespace cocos2d::extension
