#include "engine/CCParticleSystem.h"
#include "ui/CustomActions.h"

namespace cocos2d {

namespace {

// The duration of a system that emits for ever.
constexpr float kForever = 100000.0f;

}  // namespace

CCParticleEmiiter* CCParticleEmiiter::create(CCParticleSystem* system) {
    CCParticleEmiiter* action = new CCParticleEmiiter();
    return ccAutoreleased(action, action->initWithParticle(system));
}

CCParticleEmiiter::~CCParticleEmiiter() { CC_SAFE_RELEASE(m_pParticle); }

bool CCParticleEmiiter::initWithParticle(CCParticleSystem* system) {
    if (!system) return false;
    const float duration = system->getDuration() > 0 ? system->getDuration() : kForever;
    if (!initWithDuration(duration)) return false;
    setParticle(system);
    return true;
}

void CCParticleEmiiter::setParticle(CCParticleSystem* system) {
    if (system == m_pParticle) return;
    ccSetRetained(m_pParticle, system);
}

CCObject* CCParticleEmiiter::copyWithZone(CCZone* pZone) {
    CCParticleEmiiter* copy = action_copy::target<CCParticleEmiiter>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithParticle(m_pParticle);
    return copy;
}

void CCParticleEmiiter::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    if (m_pParticle) m_pParticle->resetSystem();
}

void CCParticleEmiiter::update(float t) { CC_UNUSED_PARAM(t); }

void CCParticleEmiiter::stop() { CCActionInterval::stop(); }

}  // namespace cocos2d
