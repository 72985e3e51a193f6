// A push button: a title label over a scale-9 background, each chosen per
// state (a state without its own falls back to the normal state's). The
// background is sized to the title plus the margins unless adjusting is off,
// when it takes the preferred size. On a touch down the button zooms to 1.1
// while highlighted (unless zooming is off).
//
// Touch events: down when a touch starts inside; drag inside / outside while
// it moves, drag enter / exit as it crosses the edge (the highlight follows
// it); up inside or outside when it ends; cancel when the system takes it.
#pragma once

#include <map>
#include <string>

#include "engine/extensions/CCControl.h"

namespace cocos2d {

class CCSpriteFrame;
class CCString;

namespace extension {

class CCScale9Sprite;

class CCControlButton : public CCControl {
public:
    CCControlButton();
    ~CCControlButton() override;

    static CCControlButton* create();
    // label: a node with CCLabelProtocol and CCRGBAProtocol (a CCLabelTTF).
    static CCControlButton* create(CCNode* label, CCScale9Sprite* backgroundSprite);
    static CCControlButton* create(const char* title, const char* fontName, float fontSize);
    static CCControlButton* create(CCScale9Sprite* sprite);

    bool init() override;
    virtual bool initWithLabelAndBackgroundSprite(CCNode* label, CCScale9Sprite* backgroundSprite);
    virtual bool initWithTitleAndFontNameAndFontSize(const char* title, const char* fontName, float fontSize);
    virtual bool initWithBackgroundSprite(CCScale9Sprite* sprite);

    void needsLayout() override;
    void setEnabled(bool enabled) override;
    void setSelected(bool enabled) override;
    void setHighlighted(bool enabled) override;

    // The title of a state (a CCString); the normal state's when it has none.
    virtual CCString* getTitleForState(CCControlState state);
    virtual void setTitleForState(CCString* title, CCControlState state);
    virtual const ccColor3B getTitleColorForState(CCControlState state);
    virtual void setTitleColorForState(ccColor3B color, CCControlState state);
    virtual CCNode* getTitleLabelForState(CCControlState state);
    virtual void setTitleLabelForState(CCNode* label, CCControlState state);
    // A TTF font for the state's label (a new CCLabelTTF when it has none).
    virtual void setTitleTTFForState(const char* fntFile, CCControlState state);
    virtual const char* getTitleTTFForState(CCControlState state);
    virtual void setTitleTTFSizeForState(float size, CCControlState state);
    virtual float getTitleTTFSizeForState(CCControlState state);
    // A bitmap font for the state's label (a new CCLabelBMFont when it has
    // none); a font that cannot be read leaves the label as it was.
    virtual void setTitleBMFontForState(const char* fntFile, CCControlState state);
    // The state's bitmap font; "" when its label is not a bitmap-font label.
    virtual const char* getTitleBMFontForState(CCControlState state);
    virtual CCScale9Sprite* getBackgroundSpriteForState(CCControlState state);
    virtual void setBackgroundSpriteForState(CCScale9Sprite* sprite, CCControlState state);
    virtual void setBackgroundSpriteFrameForState(CCSpriteFrame* spriteFrame, CCControlState state);

    CCString* getCurrentTitle() { return m_currentTitle; }
    const ccColor3B& getCurrentTitleColor() const { return m_currentTitleColor; }
    CCNode* getTitleLabel() { return m_titleLabel; }
    void setTitleLabel(CCNode* label);
    CCScale9Sprite* getBackgroundSprite() { return m_backgroundSprite; }
    void setBackgroundSprite(CCScale9Sprite* sprite);

    void setAdjustBackgroundImage(bool adjustBackgroundImage);
    bool doesAdjustBackgroundImage() const { return m_doesAdjustBackgroundImage; }
    bool getZoomOnTouchDown() const { return m_zoomOnTouchDown; }
    void setZoomOnTouchDown(bool zoom) { m_zoomOnTouchDown = zoom; }
    // Used when the background is not adjusted to the title.
    void setPreferredSize(const CCSize& size);
    const CCSize& getPreferredSize() const { return m_preferredSize; }
    void setLabelAnchorPoint(const CCPoint& point);
    const CCPoint& getLabelAnchorPoint() const { return m_labelAnchorPoint; }
    // Space around the title inside the adjusted background.
    void setMargins(int marginH, int marginV);
    int getHorizontalOrigin() const { return m_marginH; }
    int getVerticalMargin() const { return m_marginV; }
    bool isPushed() const { return m_isPushed; }

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;

    void setOpacity(GLubyte opacity) override;
    void setColor(const ccColor3B& color) override;

protected:
    // The label and font remembered per state to rebuild titles.
    void setObjectForState(std::map<CCControlState, CCObject*>& table, CCObject* object, CCControlState state);
    CCObject* objectForState(std::map<CCControlState, CCObject*>& table, CCControlState state);
    void releaseTable(std::map<CCControlState, CCObject*>& table);

    CCString* m_currentTitle = nullptr;  // retained
    ccColor3B m_currentTitleColor{255, 255, 255};
    CCNode* m_titleLabel = nullptr;                 // retained
    CCScale9Sprite* m_backgroundSprite = nullptr;   // retained
    bool m_isPushed = false;
    bool m_parentInited = false;
    bool m_doesAdjustBackgroundImage = true;
    bool m_zoomOnTouchDown = true;
    CCSize m_preferredSize;
    CCPoint m_labelAnchorPoint{0.5f, 0.5f};
    int m_marginH = 24;
    int m_marginV = 12;
    // Retained values per state: CCString titles, label nodes, backgrounds.
    std::map<CCControlState, CCObject*> m_titles;
    std::map<CCControlState, CCObject*> m_titleLabels;
    std::map<CCControlState, CCObject*> m_backgrounds;
    std::map<CCControlState, ccColor3B> m_titleColors;
};

}  // namespace extension
}  // namespace cocos2d
