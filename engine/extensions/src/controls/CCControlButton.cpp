#include "engine/extensions/CCControlButton.h"

#include <algorithm>

#include "engine/CCActionInterval.h"
#include "engine/CCLabelBMFont.h"
#include "engine/CCLabelTTF.h"
#include "engine/CCString.h"
#include "engine/CCTouch.h"
#include "engine/gui/CCScale9Sprite.h"

namespace cocos2d {
namespace extension {

namespace {

constexpr int kZoomActionTag = 0xCCCB0001;
constexpr float kZoomDuration = 0.05f;
constexpr float kZoomScale = 1.1f;

}  // namespace

CCControlButton::CCControlButton() = default;

CCControlButton::~CCControlButton() {
    CC_SAFE_RELEASE(m_currentTitle);
    CC_SAFE_RELEASE(m_titleLabel);
    CC_SAFE_RELEASE(m_backgroundSprite);
    releaseTable(m_titles);
    releaseTable(m_titleLabels);
    releaseTable(m_backgrounds);
}

CCControlButton* CCControlButton::create() {
    auto* button = new CCControlButton();
    return ccAutoreleased(button, button->init());
}

CCControlButton* CCControlButton::create(CCNode* label, CCScale9Sprite* backgroundSprite) {
    auto* button = new CCControlButton();
    return ccAutoreleased(button, button->initWithLabelAndBackgroundSprite(label, backgroundSprite));
}

CCControlButton* CCControlButton::create(const char* title, const char* fontName, float fontSize) {
    auto* button = new CCControlButton();
    return ccAutoreleased(button, button->initWithTitleAndFontNameAndFontSize(title, fontName, fontSize));
}

CCControlButton* CCControlButton::create(CCScale9Sprite* sprite) {
    auto* button = new CCControlButton();
    return ccAutoreleased(button, button->initWithBackgroundSprite(sprite));
}

bool CCControlButton::init() {
    return initWithLabelAndBackgroundSprite(CCLabelTTF::create("", "Helvetica", 12), CCScale9Sprite::create());
}

bool CCControlButton::initWithLabelAndBackgroundSprite(CCNode* label, CCScale9Sprite* backgroundSprite) {
    auto* text = dynamic_cast<CCLabelProtocol*>(label);
    auto* rgba = dynamic_cast<CCRGBAProtocol*>(label);
    if (!text || !rgba || !backgroundSprite) {
        CCLOG("CCControlButton: the label must show text and colour, and a background is needed");
        return false;
    }
    if (!CCControl::init()) return false;
    m_isPushed = false;
    setTouchEnabled(true);
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    setTitleLabel(label);
    setBackgroundSprite(backgroundSprite);
    setTitleForState(CCString::create(text->getString()), CCControlStateNormal);
    setTitleColorForState(rgba->getColor(), CCControlStateNormal);
    setTitleLabelForState(label, CCControlStateNormal);
    setBackgroundSpriteForState(backgroundSprite, CCControlStateNormal);
    setLabelAnchorPoint(CCPoint(0.5f, 0.5f));
    m_parentInited = true;
    needsLayout();
    return true;
}

bool CCControlButton::initWithTitleAndFontNameAndFontSize(const char* title, const char* fontName, float fontSize) {
    return initWithLabelAndBackgroundSprite(CCLabelTTF::create(title ? title : "", fontName, fontSize),
                                            CCScale9Sprite::create());
}

bool CCControlButton::initWithBackgroundSprite(CCScale9Sprite* sprite) {
    return initWithLabelAndBackgroundSprite(CCLabelTTF::create("", "Arial", 30), sprite);
}

// ---- per-state tables --------------------------------------------------------

void CCControlButton::setObjectForState(std::map<CCControlState, CCObject*>& table, CCObject* object,
                                        CCControlState state) {
    CC_SAFE_RETAIN(object);
    auto it = table.find(state);
    if (it != table.end()) {
        it->second->release();
        table.erase(it);
    }
    if (object) table[state] = object;
}

CCObject* CCControlButton::objectForState(std::map<CCControlState, CCObject*>& table, CCControlState state) {
    auto it = table.find(state);
    if (it == table.end()) it = table.find(CCControlStateNormal);
    return it == table.end() ? nullptr : it->second;
}

void CCControlButton::releaseTable(std::map<CCControlState, CCObject*>& table) {
    for (auto& entry : table) entry.second->release();
    table.clear();
}

CCString* CCControlButton::getTitleForState(CCControlState state) {
    return static_cast<CCString*>(objectForState(m_titles, state));
}

void CCControlButton::setTitleForState(CCString* title, CCControlState state) {
    setObjectForState(m_titles, title, state);
    if (getState() == state) needsLayout();
}

const ccColor3B CCControlButton::getTitleColorForState(CCControlState state) {
    auto it = m_titleColors.find(state);
    if (it == m_titleColors.end()) it = m_titleColors.find(CCControlStateNormal);
    return it == m_titleColors.end() ? ccWHITE : it->second;
}

void CCControlButton::setTitleColorForState(ccColor3B color, CCControlState state) {
    m_titleColors[state] = color;
    if (getState() == state) needsLayout();
}

CCNode* CCControlButton::getTitleLabelForState(CCControlState state) {
    return static_cast<CCNode*>(objectForState(m_titleLabels, state));
}

void CCControlButton::setTitleLabelForState(CCNode* label, CCControlState state) {
    if (label && (!dynamic_cast<CCLabelProtocol*>(label) || !dynamic_cast<CCRGBAProtocol*>(label))) {
        CCLOG("CCControlButton: a title label must show text and colour");
        return;
    }
    auto it = m_titleLabels.find(state);
    if (it != m_titleLabels.end() && it->second != label) {
        // A label no other state shows leaves the button.
        CCNode* old = static_cast<CCNode*>(it->second);
        const bool shared = std::count_if(m_titleLabels.begin(), m_titleLabels.end(),
                                          [&](const auto& e) { return e.second == old; }) > 1;
        if (!shared && old->getParent() == this) removeChild(old, true);
    }
    setObjectForState(m_titleLabels, label, state);
    if (label) {
        label->setVisible(false);
        label->setAnchorPoint(m_labelAnchorPoint);
        if (label->getParent() != this) {
            if (label->getParent()) label->removeFromParentAndCleanup(false);
            addChild(label, 1);
        }
    }
    if (getState() == state) needsLayout();
}

void CCControlButton::setTitleTTFForState(const char* fntFile, CCControlState state) {
    CCString* title = getTitleForState(state);
    if (auto* ttf = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state));
        ttf && m_titleLabels.count(state)) {
        ttf->setFontName(fntFile);
        if (getState() == state) needsLayout();
        return;
    }
    setTitleLabelForState(CCLabelTTF::create(title ? title->getCString() : "", fntFile, 12), state);
}

const char* CCControlButton::getTitleTTFForState(CCControlState state) {
    auto* ttf = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state));
    return ttf ? ttf->getFontName() : "";
}

void CCControlButton::setTitleTTFSizeForState(float size, CCControlState state) {
    if (auto* ttf = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state))) {
        ttf->setFontSize(size);
        needsLayout();
    }
}

float CCControlButton::getTitleTTFSizeForState(CCControlState state) {
    auto* ttf = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state));
    return ttf ? ttf->getFontSize() : 0;
}

void CCControlButton::setTitleBMFontForState(const char* fntFile, CCControlState state) {
    if (!fntFile || !*fntFile) return;
    if (auto* bmfont = dynamic_cast<CCLabelBMFont*>(getTitleLabelForState(state));
        bmfont && m_titleLabels.count(state)) {
        bmfont->setFntFile(fntFile);
        if (getState() == state) needsLayout();
        return;
    }
    CCString* title = getTitleForState(state);
    if (CCLabelBMFont* label = CCLabelBMFont::create(title ? title->getCString() : "", fntFile)) {
        setTitleLabelForState(label, state);
    }
}

const char* CCControlButton::getTitleBMFontForState(CCControlState state) {
    auto* bmfont = dynamic_cast<CCLabelBMFont*>(getTitleLabelForState(state));
    return bmfont ? bmfont->getFntFile() : "";
}

CCScale9Sprite* CCControlButton::getBackgroundSpriteForState(CCControlState state) {
    return static_cast<CCScale9Sprite*>(objectForState(m_backgrounds, state));
}

void CCControlButton::setBackgroundSpriteForState(CCScale9Sprite* sprite, CCControlState state) {
    const CCSize oldPreferred = m_preferredSize;
    auto it = m_backgrounds.find(state);
    if (it != m_backgrounds.end() && it->second != sprite) {
        CCNode* old = static_cast<CCNode*>(it->second);
        const bool shared = std::count_if(m_backgrounds.begin(), m_backgrounds.end(),
                                          [&](const auto& e) { return e.second == old; }) > 1;
        if (!shared && old->getParent() == this) removeChild(old, true);
    }
    setObjectForState(m_backgrounds, sprite, state);
    if (sprite) {
        sprite->setVisible(false);
        sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
        if (sprite->getParent() != this) {
            if (sprite->getParent()) sprite->removeFromParentAndCleanup(false);
            addChild(sprite);
        }
        if (m_preferredSize.width > 0 && m_preferredSize.height > 0) sprite->setPreferredSize(oldPreferred);
    }
    if (getState() == state) needsLayout();
}

void CCControlButton::setBackgroundSpriteFrameForState(CCSpriteFrame* spriteFrame, CCControlState state) {
    if (CCScale9Sprite* sprite = CCScale9Sprite::createWithSpriteFrame(spriteFrame)) {
        setBackgroundSpriteForState(sprite, state);
    }
}

// ---- the current parts and the layout -----------------------------------------

void CCControlButton::setTitleLabel(CCNode* label) {
    CC_SAFE_RETAIN(label);
    CC_SAFE_RELEASE(m_titleLabel);
    m_titleLabel = label;
}

void CCControlButton::setBackgroundSprite(CCScale9Sprite* sprite) {
    CC_SAFE_RETAIN(sprite);
    CC_SAFE_RELEASE(m_backgroundSprite);
    m_backgroundSprite = sprite;
}

void CCControlButton::setAdjustBackgroundImage(bool adjustBackgroundImage) {
    m_doesAdjustBackgroundImage = adjustBackgroundImage;
    needsLayout();
}

void CCControlButton::setPreferredSize(const CCSize& size) {
    if (size.width <= 0 && size.height <= 0) {
        m_doesAdjustBackgroundImage = true;
    } else {
        m_doesAdjustBackgroundImage = false;
        for (auto& entry : m_backgrounds) static_cast<CCScale9Sprite*>(entry.second)->setPreferredSize(size);
    }
    m_preferredSize = size;
    needsLayout();
}

void CCControlButton::setLabelAnchorPoint(const CCPoint& point) {
    m_labelAnchorPoint = point;
    if (m_titleLabel) m_titleLabel->setAnchorPoint(point);
}

void CCControlButton::setMargins(int marginH, int marginV) {
    m_marginV = marginV;
    m_marginH = marginH;
    needsLayout();
}

void CCControlButton::needsLayout() {
    if (!m_parentInited) return;
    for (auto& entry : m_titleLabels) static_cast<CCNode*>(entry.second)->setVisible(false);
    for (auto& entry : m_backgrounds) static_cast<CCNode*>(entry.second)->setVisible(false);

    const CCControlState state = getState();
    CCString* title = getTitleForState(state);
    CC_SAFE_RETAIN(title);
    CC_SAFE_RELEASE(m_currentTitle);
    m_currentTitle = title;
    m_currentTitleColor = getTitleColorForState(state);
    setTitleLabel(getTitleLabelForState(state));
    setBackgroundSprite(getBackgroundSpriteForState(state));

    CCSize titleSize;
    if (m_titleLabel) {
        if (auto* text = dynamic_cast<CCLabelProtocol*>(m_titleLabel)) text->setString(title ? title->getCString() : "");
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(m_titleLabel)) rgba->setColor(m_currentTitleColor);
        m_titleLabel->setAnchorPoint(m_labelAnchorPoint);
        titleSize = m_titleLabel->boundingBox().size;
    }
    if (m_backgroundSprite) {
        if (m_doesAdjustBackgroundImage) {
            m_backgroundSprite->setContentSize(
                CCSize(titleSize.width + m_marginH * 2.0f, titleSize.height + m_marginV * 2.0f));
        } else if (m_preferredSize.width > 0 && m_preferredSize.height > 0) {
            m_backgroundSprite->setContentSize(m_preferredSize);
        }
    }

    // The button is as large as the union of its title and background.
    CCRect rect;
    if (m_titleLabel) rect = m_titleLabel->boundingBox();
    if (m_backgroundSprite) {
        const CCSize bg = m_backgroundSprite->getContentSize();
        rect.size.width = std::max(rect.size.width, bg.width);
        rect.size.height = std::max(rect.size.height, bg.height);
    }
    setContentSize(rect.size);
    const CCPoint centre(rect.size.width / 2, rect.size.height / 2);
    if (m_titleLabel) {
        m_titleLabel->setPosition(centre);
        m_titleLabel->setVisible(true);
    }
    if (m_backgroundSprite) {
        m_backgroundSprite->setPosition(centre);
        m_backgroundSprite->setVisible(true);
    }
}

void CCControlButton::setEnabled(bool enabled) {
    CCControl::setEnabled(enabled);
    needsLayout();
}

void CCControlButton::setSelected(bool enabled) {
    CCControl::setSelected(enabled);
    needsLayout();
}

void CCControlButton::setHighlighted(bool enabled) {
    CCControl::setHighlighted(enabled);
    if (!m_zoomOnTouchDown) return;
    stopActionByTag(kZoomActionTag);
    const float scale = isHighlighted() && isEnabled() && !isSelected() ? kZoomScale : 1.0f;
    CCAction* zoom = CCScaleTo::create(kZoomDuration, scale);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void CCControlButton::setOpacity(GLubyte opacity) {
    CCControl::setOpacity(opacity);
    for (auto& entry : m_backgrounds) static_cast<CCScale9Sprite*>(entry.second)->setOpacity(opacity);
}

void CCControlButton::setColor(const ccColor3B& color) {
    CCControl::setColor(color);
    for (auto& entry : m_backgrounds) static_cast<CCScale9Sprite*>(entry.second)->setColor(color);
    // The title keeps its state's colour.
    needsLayout();
}

// ---- touches -----------------------------------------------------------------

bool CCControlButton::ccTouchBegan(CCTouch* touch, CCEvent*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    m_isPushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(CCControlEventTouchDown);
    return true;
}

void CCControlButton::ccTouchMoved(CCTouch* touch, CCEvent*) {
    if (!isEnabled() || !m_isPushed || isSelected()) {
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    const bool inside = isTouchInside(touch);
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(CCControlEventTouchDragEnter);
    } else if (inside) {
        sendActionsForControlEvents(CCControlEventTouchDragInside);
    } else if (isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(CCControlEventTouchDragExit);
    } else {
        sendActionsForControlEvents(CCControlEventTouchDragOutside);
    }
}

void CCControlButton::ccTouchEnded(CCTouch* touch, CCEvent*) {
    m_isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? CCControlEventTouchUpInside : CCControlEventTouchUpOutside);
}

void CCControlButton::ccTouchCancelled(CCTouch*, CCEvent*) {
    m_isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(CCControlEventTouchCancel);
}

}  // namespace extension
}  // namespace cocos2d
