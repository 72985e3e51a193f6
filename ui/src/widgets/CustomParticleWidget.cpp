#include "ui/CustomParticleWidget.h"

#include <climits>

#include "engine/CCParticleSystemQuad.h"

using namespace cocos2d;
using cocos2d::ui::Widget;

CustomParticleWidget::CustomParticleWidget() = default;

CustomParticleWidget::~CustomParticleWidget() { CC_SAFE_RELEASE(m_pParticleSystem); }

CustomParticleWidget* CustomParticleWidget::create() {
    auto* widget = new CustomParticleWidget();
    return ccAutoreleased(widget, widget->init());
}

CCObject* CustomParticleWidget::createInstance() { return create(); }

bool CustomParticleWidget::init() { return Widget::init(); }

CCParticleSystemQuad* CustomParticleWidget::particleSystem() {
    // A script may have taken it away (removeNode, removeFromParent...).
    if (m_pParticleSystem && m_pParticleSystem->getParent() != this) releaseParticleSystem();
    return m_pParticleSystem;
}

void CustomParticleWidget::releaseParticleSystem() { CC_SAFE_RELEASE_NULL(m_pParticleSystem); }

void CustomParticleWidget::initRenderer() {
    if (m_strPlistPath.empty() || particleSystem()) return;
    CCParticleSystemQuad* system = CCParticleSystemQuad::create(m_strPlistPath.c_str());
    if (!system) return;  // the engine said why
    const int z = getZOrder();
    addChild(system, z == INT_MAX ? z : z + 1);
    if (system->getParent() != this) return;
    system->retain();
    m_pParticleSystem = system;
}

void CustomParticleWidget::setParticlePlist(const char* path) {
    if (CCParticleSystemQuad* old = particleSystem()) {
        old->removeFromParent();
        releaseParticleSystem();
    }
    m_strPlistPath = path ? path : "";
    initRenderer();
    m_particlePosition = CCPointZero;
    if (CCParticleSystemQuad* system = particleSystem()) {
        system->setPosition(CCPointZero);
        system->setPositionType(kCCPositionTypeGrouped);
        system->setTag(kCustomParticleSystemTag);
    }
}

void CustomParticleWidget::setParticlePosition(const CCPoint& position) {
    m_particlePosition = position;
    if (CCParticleSystemQuad* system = particleSystem()) system->setPosition(position);
}

void CustomParticleWidget::playParticle() {
    if (CCParticleSystemQuad* system = particleSystem()) system->resetSystem();
}

void CustomParticleWidget::stopParticle() {
    if (CCParticleSystemQuad* system = particleSystem()) system->stopSystem();
}

void CustomParticleWidget::removeAllChildren() {
    Widget::removeAllChildren();
    releaseParticleSystem();
}

Widget* CustomParticleWidget::createCloneInstance() { return create(); }

void CustomParticleWidget::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<CustomParticleWidget*>(widget);
    if (!model) return;
    Widget::copySpecialProperties(model);
    setParticlePlist(model->m_strPlistPath.c_str());
    setParticlePosition(model->m_particlePosition);
}
