#include "engine/CCComponent.h"

#include <algorithm>
#include <cstring>

#include "engine/CCComponentContainer.h"

namespace cocos2d {

CCComponent::CCComponent() = default;

CCComponent::~CCComponent() = default;

bool CCComponent::init() { return true; }
void CCComponent::onEnter() {}
void CCComponent::onExit() {}
void CCComponent::update(float delta) { CC_UNUSED_PARAM(delta); }
bool CCComponent::serialize(void* r) {
    CC_UNUSED_PARAM(r);
    return false;
}

CCComponentContainer::CCComponentContainer(CCNode* pNode) : m_pOwner(pNode) {}

CCComponentContainer::~CCComponentContainer() { removeAll(); }

CCComponent* CCComponentContainer::get(const char* pName) const {
    if (!pName) return nullptr;
    for (CCComponent* component : m_components) {
        if (std::strcmp(component->getName(), pName) == 0) return component;
    }
    return nullptr;
}

bool CCComponentContainer::add(CCComponent* pCom) {
    if (!pCom) return false;
    if (pCom->getOwner()) {
        CCLog("cocos2d: component already added; it can't be added again");
        return false;
    }
    if (get(pCom->getName())) {
        CCLog("cocos2d: a component named '%s' is already added", pCom->getName());
        return false;
    }
    pCom->retain();
    pCom->setOwner(m_pOwner);
    m_components.push_back(pCom);
    pCom->onEnter();
    return true;
}

void CCComponentContainer::detach(CCComponent* pCom) {
    m_components.erase(std::find(m_components.begin(), m_components.end(), pCom));
    pCom->onExit();
    pCom->setOwner(nullptr);
    pCom->release();
}

bool CCComponentContainer::remove(const char* pName) {
    CCComponent* component = get(pName);
    if (!component) return false;
    detach(component);
    return true;
}

bool CCComponentContainer::remove(CCComponent* pCom) {
    if (!pCom || std::find(m_components.begin(), m_components.end(), pCom) == m_components.end()) return false;
    detach(pCom);
    return true;
}

void CCComponentContainer::removeAll() {
    while (!m_components.empty()) detach(m_components.back());
}

void CCComponentContainer::visit(float fDelta) {
    // A component may remove components from its update.
    std::vector<CCComponent*> components(m_components);
    for (CCComponent* component : components) component->retain();
    for (CCComponent* component : components) {
        if (component->getOwner() == m_pOwner && component->isEnabled()) component->update(fDelta);
    }
    for (CCComponent* component : components) component->release();
}

}  // namespace cocos2d
