// The base of the touch controls: a layer with a state (normal, highlighted,
// disabled, selected) that claims the touches starting inside it, one by
// one, and sends control events to native targets and script handlers.
//
// A script handler is registered per event: addHandleOfControlEvent(h, mask)
// gives every event of the mask its own reference to h, replacing what that
// event had. Handlers are called with ("", control, event); native targets
// with (control, event), in the order they were added.
#pragma once

#include <array>
#include <vector>

#include "engine/CCLayer.h"
#include "engine/CCScriptHandlerRef.h"

namespace cocos2d {

class CCTouch;

namespace extension {

typedef unsigned int CCControlEvent;
enum {
    CCControlEventTouchDown = 1 << 0,
    CCControlEventTouchDragInside = 1 << 1,
    CCControlEventTouchDragOutside = 1 << 2,
    CCControlEventTouchDragEnter = 1 << 3,
    CCControlEventTouchDragExit = 1 << 4,
    CCControlEventTouchUpInside = 1 << 5,
    CCControlEventTouchUpOutside = 1 << 6,
    CCControlEventTouchCancel = 1 << 7,
    CCControlEventValueChanged = 1 << 8,
};
#define kControlEventTotalNumber 9

typedef unsigned int CCControlState;
enum {
    CCControlStateNormal = 1 << 0,
    CCControlStateHighlighted = 1 << 1,
    CCControlStateDisabled = 1 << 2,
    CCControlStateSelected = 1 << 3,
};

class CCControl;
typedef void (CCObject::*SEL_CCControlHandler)(CCObject*, CCControlEvent);
#define cccontrol_selector(_SELECTOR) (::cocos2d::extension::SEL_CCControlHandler)(&_SELECTOR)

class CCControl : public CCLayerRGBA {
public:
    CCControl();
    ~CCControl() override;
    bool init() override;
    static CCControl* create();

    // Disabled controls claim no touch; the state follows these flags.
    virtual void setEnabled(bool bEnabled);
    virtual bool isEnabled() { return m_bEnabled; }
    virtual void setSelected(bool bSelected);
    virtual bool isSelected() { return m_bSelected; }
    virtual void setHighlighted(bool bHighlighted);
    virtual bool isHighlighted() { return m_bHighlighted; }
    // Disabled wins over highlighted, highlighted over selected.
    CCControlState getState() const { return m_eState; }
    bool hasVisibleParents();
    // Lays the control's parts out again; subclasses override.
    virtual void needsLayout() {}

    // The touch's location in the control's own space.
    virtual CCPoint getTouchLocation(CCTouch* touch);
    // Whether the touch is inside the control's bounding box.
    virtual bool isTouchInside(CCTouch* touch);

    // Native targets (not retained); removing with a null action removes
    // every action of the target for those events.
    void addTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action, CCControlEvent events);
    void removeTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action, CCControlEvent events);
    // Calls, for each event of the mask in bit order, the native targets and
    // then the script handler.
    virtual void sendActionsForControlEvents(CCControlEvent events);

    void addHandleOfControlEvent(int nFunID, CCControlEvent events);
    void removeHandleOfControlEvent(CCControlEvent events);
    // The handler of one event; 0 without one.
    int getHandleOfControlEvent(CCControlEvent event);

    // Targeted with the control's touch priority (1 by default), swallowing.
    void registerWithTouchDispatcher() override;
    // Becomes the touch priority (registered again while running).
    void setDefaultTouchPriority(int priority) {
        m_nDefaultTouchPriority = priority;
        setTouchPriority(priority);
    }
    int getDefaultTouchPriority() { return m_nDefaultTouchPriority; }

    void setOpacityModifyRGB(bool bOpacityModifyRGB) override;
    bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }
    void setColor(const ccColor3B& color) override;
    void setOpacity(GLubyte opacity) override;

protected:
    void updateState();

    bool m_bEnabled = true;
    bool m_bSelected = false;
    bool m_bHighlighted = false;
    bool m_bIsOpacityModifyRGB = false;
    CCControlState m_eState = CCControlStateNormal;
    int m_nDefaultTouchPriority = 1;

private:
    struct Target {
        CCObject* target;
        SEL_CCControlHandler action;
        CCControlEvent events;
    };
    std::vector<Target> m_targets;
    std::array<CCScriptHandlerRef, kControlEventTotalNumber> m_handlers;
};

}  // namespace extension
}  // namespace cocos2d
