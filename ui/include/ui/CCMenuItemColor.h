// A menu item drawn as a block of colour: one colour each for normal,
// selected, focused and disabled, chosen in that order of precedence
// (selected over focused over enabled). A state listener hears every change
// of selection, focus and enabling; the silent forms change the state
// without telling it, so listeners can mirror one item's state on others.
#pragma once

#include "engine/CCMenuItem.h"
#include "engine/CCProtocols.h"
#include "engine/ccTypes.h"

namespace cocos2d {

class CCMenuItemColor;

class CCMenuItemColorStateListener {
public:
    virtual ~CCMenuItemColorStateListener() = default;
    virtual void onMenuItemColorSelected(CCMenuItemColor* item) = 0;
    virtual void onMenuItemColorDeselected(CCMenuItemColor* item) = 0;
    virtual void onMenuItemColorFocused(CCMenuItemColor* item) = 0;
    virtual void onMenuItemColorUnfocused(CCMenuItemColor* item) = 0;
    virtual void onMenuItemColorEnabled(CCMenuItemColor* item) = 0;
    virtual void onMenuItemColorDisabled(CCMenuItemColor* item) = 0;
};

class CCMenuItemColor : public CCMenuItem, public CCBlendProtocol {
public:
    // Anchored at its centre.
    CCMenuItemColor();

    // Focused and disabled show nothing: (0, 0, 0, 0).
    static CCMenuItemColor* create(const ccColor4B& normal, const ccColor4B& selected, CCObject* target,
                                   SEL_MenuHandler selector);
    bool initWithColorAndTarget(const ccColor4B& normal, const ccColor4B& selected, const ccColor4B& focus,
                                const ccColor4B& disabled, CCObject* target, SEL_MenuHandler selector);

    // The block covers the content size.
    void setContentSize(const CCSize& size) override;
    void draw() override;

    // The silent form, then the listener.
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    // The colour of the current state becomes the node's colour and opacity
    // and the block's.
    virtual void updateColor();
    virtual void selectedSilent();
    virtual void unselectedSilent();
    virtual void setEnabledSilent(bool enabled);
    virtual void setFocusSilent(bool focus);

    ccBlendFunc getBlendFunc() override { return m_sBlendFunc; }
    void setBlendFunc(ccBlendFunc blendFunc) override { m_sBlendFunc = blendFunc; }
    virtual bool isFocus() { return m_bFocus; }
    // The silent form, then the listener.
    virtual void setFocus(bool focus);
    // Not retained.
    virtual CCMenuItemColorStateListener* getStateListener() { return m_pStateListener; }
    virtual void setStateListener(CCMenuItemColorStateListener* listener) { m_pStateListener = listener; }

protected:
    ccColor4B m_tNormalColor{0, 0, 0, 0};
    ccColor4B m_tSelectedColor{0, 0, 0, 0};
    ccColor4B m_tDisabledColor{0, 0, 0, 0};
    ccColor4B m_tFocusColor{0, 0, 0, 0};
    ccVertex2F m_pSquareVertices[4]{};
    ccColor4F m_pSquareColors[4]{};
    ccBlendFunc m_sBlendFunc;
    bool m_bFocus = false;
    CCMenuItemColorStateListener* m_pStateListener = nullptr;
};

}  // namespace cocos2d
