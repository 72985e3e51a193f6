// Menu items: nodes a CCMenu selects while a touch is on them and activates
// when the touch ends on them. Activation calls the item's selector and then
// its script tap handler (with the item's tag and the item); the item is
// retained while they run, so a handler may remove it.
#pragma once

#include <string>

#include "engine/CCArray.h"
#include "engine/CCNode.h"
#include "engine/CCProtocols.h"

namespace cocos2d {

class CCSpriteFrame;

class CCMenuItem : public CCNodeRGBA {
public:
    // Enabled, not selected, anchored at its centre.
    CCMenuItem();
    ~CCMenuItem() override;

    static CCMenuItem* create();
    static CCMenuItem* create(CCObject* rec, SEL_MenuHandler selector);
    bool initWithTarget(CCObject* rec, SEL_MenuHandler selector);

    // The content rectangle in the parent's space (ignoring scale and
    // rotation).
    CCRect rect();
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void registerScriptTapHandler(int nHandler);
    virtual void unregisterScriptTapHandler();
    int getScriptTapHandler() const { return m_scriptTapHandler.get(); }

    virtual bool isEnabled() { return m_bEnabled; }
    virtual void setEnabled(bool value) { m_bEnabled = value; }
    virtual bool isSelected() { return m_bSelected; }

    // Neither is retained (the target usually owns the menu).
    void setTarget(CCObject* rec, SEL_MenuHandler selector);

protected:
    bool m_bSelected = false;
    bool m_bEnabled = true;
    CCObject* m_pListener = nullptr;
    SEL_MenuHandler m_pfnSelector = nullptr;
    CCScriptHandlerRef m_scriptTapHandler;
};

// An item showing a label (any node with CCLabelProtocol and colour): it
// zooms to 1.2 times its scale while selected and shows the disabled colour
// while disabled.
class CCMenuItemLabel : public CCMenuItem {
public:
    static CCMenuItemLabel* create(CCNode* label, CCObject* target, SEL_MenuHandler selector);
    static CCMenuItemLabel* create(CCNode* label);
    bool initWithLabel(CCNode* label, CCObject* target, SEL_MenuHandler selector);

    // Sets the label's text; the item takes the label's new size.
    void setString(const char* label);

    const ccColor3B& getDisabledColor() { return m_tDisabledColor; }
    void setDisabledColor(const ccColor3B& color) { m_tDisabledColor = color; }
    CCNode* getLabel() { return m_pLabel; }
    // The label becomes the item's child, placed at its bottom left corner.
    void setLabel(CCNode* pLabel);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    ccColor3B m_tColorBackup{255, 255, 255};
    float m_fOriginalScale = 1;
    ccColor3B m_tDisabledColor{126, 126, 126};
    CCNode* m_pLabel = nullptr;
};

// An item showing one of three nodes (children): normal, selected (the
// normal one when absent) and disabled (the normal one when absent).
class CCMenuItemSprite : public CCMenuItem {
public:
    static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite = nullptr);
    static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite, CCObject* target,
                                    SEL_MenuHandler selector);
    static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                                    CCObject* target, SEL_MenuHandler selector);
    bool initWithNormalSprite(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite, CCObject* target,
                              SEL_MenuHandler selector);

    CCNode* getNormalImage() { return m_pNormalImage; }
    void setNormalImage(CCNode* pImage);
    CCNode* getSelectedImage() { return m_pSelectedImage; }
    void setSelectedImage(CCNode* pImage);
    CCNode* getDisabledImage() { return m_pDisabledImage; }
    void setDisabledImage(CCNode* pImage);

    void selected() override;
    void unselected() override;
    void setEnabled(bool bEnabled) override;

protected:
    virtual void updateImagesVisibility();

    CCNode* m_pNormalImage = nullptr;
    CCNode* m_pSelectedImage = nullptr;
    CCNode* m_pDisabledImage = nullptr;
};

// A sprite item made from image files (a missing image gives no node, with
// the texture cache's console line).
class CCMenuItemImage : public CCMenuItemSprite {
public:
    static CCMenuItemImage* create();
    static CCMenuItemImage* create(const char* normalImage, const char* selectedImage);
    static CCMenuItemImage* create(const char* normalImage, const char* selectedImage, const char* disabledImage);
    static CCMenuItemImage* create(const char* normalImage, const char* selectedImage, CCObject* target,
                                   SEL_MenuHandler selector);
    static CCMenuItemImage* create(const char* normalImage, const char* selectedImage, const char* disabledImage,
                                   CCObject* target, SEL_MenuHandler selector);
    bool init() override;
    bool initWithNormalImage(const char* normalImage, const char* selectedImage, const char* disabledImage,
                             CCObject* target, SEL_MenuHandler selector);

    void setNormalSpriteFrame(CCSpriteFrame* frame);
    void setSelectedSpriteFrame(CCSpriteFrame* frame);
    void setDisabledSpriteFrame(CCSpriteFrame* frame);
};

// A label item of a character map (CCLabelAtlas).
class CCMenuItemAtlasFont : public CCMenuItemLabel {
public:
    // Null when the map image cannot be loaded.
    static CCMenuItemAtlasFont* create(const char* value, const char* charMapFile, int itemWidth, int itemHeight,
                                       char startCharMap);
    static CCMenuItemAtlasFont* create(const char* value, const char* charMapFile, int itemWidth, int itemHeight,
                                       char startCharMap, CCObject* target, SEL_MenuHandler selector);
    bool initWithString(const char* value, const char* charMapFile, int itemWidth, int itemHeight, char startCharMap,
                        CCObject* target, SEL_MenuHandler selector);
};

// A label item of a system font (CCLabelTTF): the class's font name and
// size (Marker Felt, 32, until set) unless the item has its own.
class CCMenuItemFont : public CCMenuItemLabel {
public:
    static void setFontSize(unsigned int s);
    static unsigned int fontSize();
    static void setFontName(const char* name);
    static const char* fontName();

    static CCMenuItemFont* create(const char* value);
    static CCMenuItemFont* create(const char* value, CCObject* target, SEL_MenuHandler selector);
    bool initWithString(const char* value, CCObject* target, SEL_MenuHandler selector);

    // The item's own size and font name; the label is made again.
    void setFontSizeObj(unsigned int s);
    unsigned int fontSizeObj() const { return m_uFontSize; }
    void setFontNameObj(const char* name);
    const char* fontNameObj() const { return m_strFontName.c_str(); }

private:
    void recreateLabel();

    unsigned int m_uFontSize = 32;
    std::string m_strFontName;
};

// An item that shows one of its sub-items at a time: each activation shows
// the next one (after the last, the first) and then calls the selector and
// the script tap handler, which read the new selected index.
class CCMenuItemToggle : public CCMenuItem {
public:
    CCMenuItemToggle();
    ~CCMenuItemToggle() override;

    static CCMenuItemToggle* create();
    // Null for a null item.
    static CCMenuItemToggle* create(CCMenuItem* item);
    static CCMenuItemToggle* createWithItem(CCMenuItem* item) { return create(item); }
    // The array's menu items (other objects are skipped).
    static CCMenuItemToggle* createWithTarget(CCObject* target, SEL_MenuHandler selector, CCArray* menuItems);
    bool initWithTarget(CCObject* target, SEL_MenuHandler selector, CCArray* menuItems);
    bool initWithItem(CCMenuItem* item);

    // Null is ignored.
    void addSubItem(CCMenuItem* item);
    // The item shown, or null without sub-items.
    CCMenuItem* selectedItem();
    unsigned int getSelectedIndex() const { return m_uSelectedIndex; }
    // An index past the sub-items changes nothing (one console line).
    void setSelectedIndex(unsigned int index);
    CCArray* getSubItems() { return m_pSubItems; }
    // Shows the first of the new sub-items; null keeps none.
    void setSubItems(CCArray* items);

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    // Shows the item at the index as the only child.
    void show(unsigned int index);

    unsigned int m_uSelectedIndex = 0;
    CCArray* m_pSubItems = nullptr;
};

}  // namespace cocos2d
