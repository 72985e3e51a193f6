#include "engine/CCMenuItem.h"

#include "engine/CCActionInterval.h"
#include "engine/CCScriptSupport.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteFrame.h"

namespace cocos2d {

namespace {

// The zoom of a selected label item.
const unsigned int kZoomActionTag = 0xc0c05002;
// Tags of a sprite item's children.
const int kNormalTag = 0x1;
const int kSelectedTag = 0x2;
const int kDisableTag = 0x3;

}  // namespace

// ---- CCMenuItem ----

CCMenuItem::CCMenuItem() { setAnchorPoint(CCPoint(0.5f, 0.5f)); }

CCMenuItem::~CCMenuItem() { unregisterScriptTapHandler(); }

CCMenuItem* CCMenuItem::create() { return create(nullptr, nullptr); }

CCMenuItem* CCMenuItem::create(CCObject* rec, SEL_MenuHandler selector) {
    auto* item = new CCMenuItem();
    return ccAutoreleased(item, item->initWithTarget(rec, selector));
}

bool CCMenuItem::initWithTarget(CCObject* rec, SEL_MenuHandler selector) {
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setTarget(rec, selector);
    m_bEnabled = true;
    m_bSelected = false;
    return true;
}

void CCMenuItem::setTarget(CCObject* rec, SEL_MenuHandler selector) {
    m_pListener = rec;
    m_pfnSelector = selector;
}

CCRect CCMenuItem::rect() {
    return CCRect(m_obPosition.x - m_obContentSize.width * m_obAnchorPoint.x,
                  m_obPosition.y - m_obContentSize.height * m_obAnchorPoint.y, m_obContentSize.width,
                  m_obContentSize.height);
}

void CCMenuItem::selected() { m_bSelected = true; }

void CCMenuItem::unselected() { m_bSelected = false; }

void CCMenuItem::registerScriptTapHandler(int nHandler) {
    unregisterScriptTapHandler();
    m_scriptTapHandler.reset(nHandler);
}

void CCMenuItem::unregisterScriptTapHandler() { m_scriptTapHandler.reset(); }

void CCMenuItem::activate() {
    if (!m_bEnabled) return;
    // The selector or the handler may remove the item (or its menu).
    retain();
    if (m_pListener && m_pfnSelector) (m_pListener->*m_pfnSelector)(this);
    if (CCScriptEngineProtocol* engine = m_scriptTapHandler.engine()) engine->executeMenuItemEvent(this);
    release();
}

// ---- CCMenuItemLabel ----

CCMenuItemLabel* CCMenuItemLabel::create(CCNode* label, CCObject* target, SEL_MenuHandler selector) {
    auto* item = new CCMenuItemLabel();
    return ccAutoreleased(item, item->initWithLabel(label, target, selector));
}

CCMenuItemLabel* CCMenuItemLabel::create(CCNode* label) { return create(label, nullptr, nullptr); }

bool CCMenuItemLabel::initWithLabel(CCNode* label, CCObject* target, SEL_MenuHandler selector) {
    initWithTarget(target, selector);
    m_fOriginalScale = 1.0f;
    m_tColorBackup = ccWHITE;
    m_tDisabledColor = ccc3(126, 126, 126);
    setLabel(label);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void CCMenuItemLabel::setLabel(CCNode* pLabel) {
    if (pLabel == m_pLabel) return;
    if (pLabel) {
        addChild(pLabel);
        pLabel->setAnchorPoint(CCPoint(0, 0));
        setContentSize(pLabel->getContentSize());
    }
    if (m_pLabel) removeChild(m_pLabel, true);
    m_pLabel = pLabel;
}

void CCMenuItemLabel::setString(const char* label) {
    auto* text = dynamic_cast<CCLabelProtocol*>(m_pLabel);
    if (!text) return;
    text->setString(label);
    setContentSize(m_pLabel->getContentSize());
}

void CCMenuItemLabel::activate() {
    if (!m_bEnabled) return;
    retain();
    stopAllActions();
    setScale(m_fOriginalScale);
    CCMenuItem::activate();
    release();
}

void CCMenuItemLabel::selected() {
    if (!m_bEnabled) return;
    CCMenuItem::selected();
    if (CCAction* action = getActionByTag(static_cast<int>(kZoomActionTag))) {
        stopAction(action);
    } else {
        m_fOriginalScale = getScale();
    }
    CCAction* zoomAction = CCScaleTo::create(0.1f, m_fOriginalScale * 1.2f);
    zoomAction->setTag(static_cast<int>(kZoomActionTag));
    runAction(zoomAction);
}

void CCMenuItemLabel::unselected() {
    if (!m_bEnabled) return;
    CCMenuItem::unselected();
    stopActionByTag(static_cast<int>(kZoomActionTag));
    CCAction* zoomAction = CCScaleTo::create(0.1f, m_fOriginalScale);
    zoomAction->setTag(static_cast<int>(kZoomActionTag));
    runAction(zoomAction);
}

void CCMenuItemLabel::setEnabled(bool enabled) {
    if (m_bEnabled != enabled) {
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(m_pLabel)) {
            if (!enabled) {
                m_tColorBackup = rgba->getColor();
                rgba->setColor(m_tDisabledColor);
            } else {
                rgba->setColor(m_tColorBackup);
            }
        }
    }
    CCMenuItem::setEnabled(enabled);
}

// ---- CCMenuItemSprite ----

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite) {
    return create(normalSprite, selectedSprite, disabledSprite, nullptr, nullptr);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite, CCObject* target,
                                           SEL_MenuHandler selector) {
    return create(normalSprite, selectedSprite, nullptr, target, selector);
}

CCMenuItemSprite* CCMenuItemSprite::create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                                           CCObject* target, SEL_MenuHandler selector) {
    auto* item = new CCMenuItemSprite();
    return ccAutoreleased(item,
                          item->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, target, selector));
}

bool CCMenuItemSprite::initWithNormalSprite(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                                            CCObject* target, SEL_MenuHandler selector) {
    initWithTarget(target, selector);
    setNormalImage(normalSprite);
    setSelectedImage(selectedSprite);
    setDisabledImage(disabledSprite);
    if (m_pNormalImage) setContentSize(m_pNormalImage->getContentSize());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

namespace {

// Swaps one of the item's image children.
void replaceImage(CCMenuItemSprite* item, CCNode** slot, CCNode* image, int tag) {
    if (image == *slot) return;
    if (image) {
        item->addChild(image, 0, tag);
        image->setAnchorPoint(CCPoint(0, 0));
    }
    if (*slot) item->removeChild(*slot, true);
    *slot = image;
}

}  // namespace

void CCMenuItemSprite::setNormalImage(CCNode* pImage) {
    replaceImage(this, &m_pNormalImage, pImage, kNormalTag);
    if (m_pNormalImage) setContentSize(m_pNormalImage->getContentSize());
    updateImagesVisibility();
}

void CCMenuItemSprite::setSelectedImage(CCNode* pImage) {
    replaceImage(this, &m_pSelectedImage, pImage, kSelectedTag);
    updateImagesVisibility();
}

void CCMenuItemSprite::setDisabledImage(CCNode* pImage) {
    replaceImage(this, &m_pDisabledImage, pImage, kDisableTag);
    updateImagesVisibility();
}

void CCMenuItemSprite::selected() {
    CCMenuItem::selected();
    if (!m_pNormalImage) return;
    if (m_pDisabledImage) m_pDisabledImage->setVisible(false);
    if (m_pSelectedImage) {
        m_pNormalImage->setVisible(false);
        m_pSelectedImage->setVisible(true);
    } else {
        m_pNormalImage->setVisible(true);
    }
}

void CCMenuItemSprite::unselected() {
    CCMenuItem::unselected();
    if (!m_pNormalImage) return;
    m_pNormalImage->setVisible(true);
    if (m_pSelectedImage) m_pSelectedImage->setVisible(false);
    if (m_pDisabledImage) m_pDisabledImage->setVisible(false);
}

void CCMenuItemSprite::setEnabled(bool bEnabled) {
    if (m_bEnabled == bEnabled) return;
    CCMenuItem::setEnabled(bEnabled);
    updateImagesVisibility();
}

void CCMenuItemSprite::updateImagesVisibility() {
    const bool showDisabled = !m_bEnabled && m_pDisabledImage;
    if (m_pNormalImage) m_pNormalImage->setVisible(!showDisabled);
    if (m_pSelectedImage) m_pSelectedImage->setVisible(false);
    if (m_pDisabledImage) m_pDisabledImage->setVisible(showDisabled);
}

// ---- CCMenuItemImage ----

CCMenuItemImage* CCMenuItemImage::create() {
    auto* item = new CCMenuItemImage();
    return ccAutoreleased(item, item->init());
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalImage, const char* selectedImage) {
    return create(normalImage, selectedImage, nullptr, nullptr, nullptr);
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalImage, const char* selectedImage,
                                         const char* disabledImage) {
    return create(normalImage, selectedImage, disabledImage, nullptr, nullptr);
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalImage, const char* selectedImage, CCObject* target,
                                         SEL_MenuHandler selector) {
    return create(normalImage, selectedImage, nullptr, target, selector);
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalImage, const char* selectedImage, const char* disabledImage,
                                         CCObject* target, SEL_MenuHandler selector) {
    auto* item = new CCMenuItemImage();
    return ccAutoreleased(item, item->initWithNormalImage(normalImage, selectedImage, disabledImage, target, selector));
}

bool CCMenuItemImage::init() { return initWithNormalImage(nullptr, nullptr, nullptr, nullptr, nullptr); }

bool CCMenuItemImage::initWithNormalImage(const char* normalImage, const char* selectedImage, const char* disabledImage,
                                          CCObject* target, SEL_MenuHandler selector) {
    CCNode* normalSprite = normalImage ? CCSprite::create(normalImage) : nullptr;
    CCNode* selectedSprite = selectedImage ? CCSprite::create(selectedImage) : nullptr;
    CCNode* disabledSprite = disabledImage ? CCSprite::create(disabledImage) : nullptr;
    return initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, target, selector);
}

void CCMenuItemImage::setNormalSpriteFrame(CCSpriteFrame* frame) {
    setNormalImage(frame ? CCSprite::createWithSpriteFrame(frame) : nullptr);
}

void CCMenuItemImage::setSelectedSpriteFrame(CCSpriteFrame* frame) {
    setSelectedImage(frame ? CCSprite::createWithSpriteFrame(frame) : nullptr);
}

void CCMenuItemImage::setDisabledSpriteFrame(CCSpriteFrame* frame) {
    setDisabledImage(frame ? CCSprite::createWithSpriteFrame(frame) : nullptr);
}

}  // namespace cocos2d
