// A layer of menu items. It takes touches one by one at its priority
// (kCCMenuHandlerPriority unless changed) and swallows those it claims: a
// touch that begins on an enabled visible item selects it (when the menu and
// its ancestors are visible and the menu is enabled), moving selects the
// item under the touch, and ending on an item activates it. The menu and the
// item are retained while the item activates, so a tap handler may remove
// either.
#pragma once

#include "engine/CCLayer.h"

namespace cocos2d {

class CCMenuItem;

enum {
    kCCMenuHandlerPriority = -128,
};

enum tCCMenuState {
    kCCMenuStateWaiting,
    kCCMenuStateTrackingTouch,
};

class CCMenu : public CCLayerRGBA {
public:
    CCMenu() = default;

    static CCMenu* create();
    // A null-terminated list of items.
    static CCMenu* create(CCMenuItem* item, ...) __attribute__((sentinel));
    static CCMenu* createWithArray(CCArray* pArrayOfItems);
    static CCMenu* createWithItem(CCMenuItem* item);
    bool init() override;
    // The window's size, placed with its origin at the window's centre; the
    // items in order at z 0, 1, 2 ...
    bool initWithArray(CCArray* pArrayOfItems);

    // Only menu items are taken.
    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int zOrder) override;
    void addChild(CCNode* child, int zOrder, int tag) override;
    void removeChild(CCNode* child, bool cleanup) override;
    using CCLayerRGBA::removeChild;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // Centred about the menu's origin, top to bottom (padding 5 unless given).
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    // Centred about the menu's origin, left to right.
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);

    // The touch dispatcher's priority of the menu.
    void setHandlerPriority(int newPriority);

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;

    void onExit() override;

    void setOpacityModifyRGB(bool bValue) override { CC_UNUSED_PARAM(bValue); }
    bool isOpacityModifyRGB() override { return false; }

    virtual bool isEnabled() { return m_bEnabled; }
    virtual void setEnabled(bool value) { m_bEnabled = value; }

    CCMenuItem* getSelectedItem() { return m_pSelectedItem; }
    tCCMenuState getState() const { return m_eState; }

protected:
    // The first enabled visible item, in child order, whose rectangle holds
    // the touch; null when there is none.
    CCMenuItem* itemForTouch(CCTouch* touch);

    bool m_bEnabled = false;
    tCCMenuState m_eState = kCCMenuStateWaiting;
    // Not retained: an item that leaves the menu clears it.
    CCMenuItem* m_pSelectedItem = nullptr;
};

}  // namespace cocos2d
