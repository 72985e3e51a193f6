#include <cstdio>

#include "engine/CCArray.h"
#include "engine/CCLayer.h"
#include "engine/ccMacros.h"

namespace cocos2d {

CCLayerMultiplex::~CCLayerMultiplex() {
    for (CCLayer* layer : m_layers) CC_SAFE_RELEASE(layer);
}

CCLayerMultiplex* CCLayerMultiplex::createWithArray(CCArray* arrayOfLayers) {
    CCLayerMultiplex* multiplex = new CCLayerMultiplex();
    return ccAutoreleased(multiplex, multiplex->initWithArray(arrayOfLayers));
}

CCLayerMultiplex* CCLayerMultiplex::createWithLayer(CCLayer* layer) {
    CCLayerMultiplex* multiplex = create();
    if (multiplex) multiplex->addLayer(layer);
    return multiplex;
}

bool CCLayerMultiplex::initWithArray(CCArray* arrayOfLayers) {
    if (!CCLayer::init()) return false;
    if (arrayOfLayers) {
        for (CCObject* object : arrayOfLayers->objects()) {
            auto* layer = dynamic_cast<CCLayer*>(object);
            if (!layer) {
                std::fprintf(stderr, "CCLayerMultiplex: an element that is not a layer is passed over\n");
                continue;
            }
            addLayer(layer);
        }
    }
    return true;
}

void CCLayerMultiplex::addLayer(CCLayer* layer) {
    if (!layer) return;
    layer->retain();
    m_layers.push_back(layer);
    if (m_layers.size() == 1) {
        m_nEnabledLayer = 0;
        addChild(layer);
    }
}

bool CCLayerMultiplex::canSwitchTo(unsigned int n, const char* what) const {
    if (n < m_layers.size() && m_layers[n]) return true;
    std::fprintf(stderr, "CCLayerMultiplex:%s: no layer at index %u\n", what, n);
    return false;
}

void CCLayerMultiplex::switchTo(unsigned int n) {
    if (!canSwitchTo(n, "switchTo") || n == m_nEnabledLayer) return;
    if (m_nEnabledLayer < m_layers.size() && m_layers[m_nEnabledLayer]) {
        removeChild(m_layers[m_nEnabledLayer], true);
    }
    m_nEnabledLayer = n;
    addChild(m_layers[n]);
}

void CCLayerMultiplex::switchToAndReleaseMe(unsigned int n) {
    if (!canSwitchTo(n, "switchToAndReleaseMe") || n == m_nEnabledLayer) return;
    if (m_nEnabledLayer < m_layers.size() && m_layers[m_nEnabledLayer]) {
        CCLayer* shown = m_layers[m_nEnabledLayer];
        m_layers[m_nEnabledLayer] = nullptr;
        removeChild(shown, true);
        shown->release();
    }
    m_nEnabledLayer = n;
    addChild(m_layers[n]);
}

}  // namespace cocos2d
