// A named piece of behaviour attached to a node: it is told when it joins
// and leaves its owner and is updated with the owner's update.
#pragma once

#include <string>

#include "engine/CCObject.h"

namespace cocos2d {

class CCNode;

class CCComponent : public CCObject {
public:
    CCComponent();
    ~CCComponent() override;

    CREATE_FUNC(CCComponent)
    virtual bool init();
    // Joined and left the owner.
    virtual void onEnter();
    virtual void onExit();
    virtual void update(float delta) override;
    virtual bool serialize(void* r);
    virtual bool isEnabled() const { return m_bEnabled; }
    virtual void setEnabled(bool b) { m_bEnabled = b; }

    const char* getName() const { return m_strName.c_str(); }
    void setName(const char* pName) { m_strName = pName ? pName : ""; }
    // The owner is not retained: it holds the component.
    void setOwner(CCNode* pOwner) { m_pOwner = pOwner; }
    CCNode* getOwner() const { return m_pOwner; }

protected:
    CCNode* m_pOwner = nullptr;
    std::string m_strName;
    bool m_bEnabled = true;
};

}  // namespace cocos2d
