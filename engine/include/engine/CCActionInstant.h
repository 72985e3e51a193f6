// Actions without duration: done after their one step, which calls
// update(1). Show, hide, place, remove the target, call a function.
#pragma once

#include "engine/CCAction.h"
#include "engine/CCGeometry.h"
#include "engine/CCScriptHandlerRef.h"

namespace cocos2d {

class CCActionInstant : public CCFiniteTimeAction {
public:
    CCActionInstant() = default;

    CCObject* copyWithZone(CCZone* pZone) override;
    bool isDone() override { return true; }
    void step(float dt) override;
    void update(float time) override;
    // A copy: an instant action undoes nothing.
    CCFiniteTimeAction* reverse() override;
};

class CCShow : public CCActionInstant {
public:
    static CCShow* create();
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

class CCHide : public CCActionInstant {
public:
    static CCHide* create();
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

class CCToggleVisibility : public CCActionInstant {
public:
    static CCToggleVisibility* create();
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;
};

// Flips a sprite target (other targets are left alone); the reverse flips
// back.
class CCFlipX : public CCActionInstant {
public:
    static CCFlipX* create(bool x);
    bool initWithFlipX(bool x);
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    bool m_bFlipX = false;
};

class CCFlipY : public CCActionInstant {
public:
    static CCFlipY* create(bool y);
    bool initWithFlipY(bool y);
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    bool m_bFlipY = false;
};

class CCPlace : public CCActionInstant {
public:
    static CCPlace* create(const CCPoint& pos);
    bool initWithPosition(const CCPoint& pos);
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    CCPoint m_tPosition;
};

// Removes the target from its parent (with cleanup unless told otherwise).
class CCRemoveSelf : public CCActionInstant {
public:
    static CCRemoveSelf* create(bool isNeedCleanUp = true);
    bool init(bool isNeedCleanUp);
    void update(float time) override;
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    bool m_bIsNeedCleanUp = true;
};

// Calls a selector of a target (retained) and, when one is given, a script
// handler through the script engine's executeCallFuncActionEvent. The action,
// its node and the selector's target are retained while the call runs.
class CCCallFunc : public CCActionInstant {
public:
    CCCallFunc() = default;
    ~CCCallFunc() override;

    static CCCallFunc* create(CCObject* pSelectorTarget, SEL_CallFunc selector);
    // A script function; the action releases the handler when it goes.
    static CCCallFunc* create(int nHandler);

    virtual bool initWithTarget(CCObject* pSelectorTarget);
    // Makes the call now.
    virtual void execute();
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

    CCObject* getTargetCallback() { return m_pSelectorTarget; }
    void setTargetCallback(CCObject* pSel);
    int getScriptHandler() const { return m_scriptHandler.get(); }

protected:
    CCObject* m_pSelectorTarget = nullptr;
    CCScriptHandlerRef m_scriptHandler;
    SEL_CallFunc m_pCallFunc = nullptr;
};

// As CCCallFunc, with the action's node as the argument (the script handler
// gets it too).
class CCCallFuncN : public CCCallFunc {
public:
    static CCCallFuncN* create(CCObject* pSelectorTarget, SEL_CallFuncN selector);
    static CCCallFuncN* create(int nHandler);

    using CCCallFunc::initWithTarget;
    virtual bool initWithTarget(CCObject* pSelectorTarget, SEL_CallFuncN selector);
    void execute() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    SEL_CallFuncN m_pCallFuncN = nullptr;
};

}  // namespace cocos2d
