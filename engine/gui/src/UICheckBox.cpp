#include "engine/gui/UICheckBox.h"

#include "engine/CCSprite.h"
#include "engine/CCTouch.h"
#include "renderer_util.h"

namespace cocos2d {
namespace ui {

const char* const CheckBoxScriptEvent[2] = {"selected", "unSelected"};

namespace {
constexpr int kBackGroundBoxZ = -1;
constexpr int kBackGroundSelectedBoxZ = -1;
constexpr int kFrontCrossZ = -1;
constexpr int kBackGroundBoxDisabledZ = -1;
constexpr int kFrontCrossDisabledZ = -1;
}  // namespace

CheckBox::CheckBox() = default;
CheckBox::~CheckBox() = default;

bool CheckBox::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    setSelectedState(false);
    return true;
}

void CheckBox::initRenderer() {
    m_pBackGroundBoxRenderer = CCSprite::create();
    m_pBackGroundSelectedBoxRenderer = CCSprite::create();
    m_pFrontCrossRenderer = CCSprite::create();
    m_pBackGroundBoxDisabledRenderer = CCSprite::create();
    m_pFrontCrossDisabledRenderer = CCSprite::create();
    addRenderer(m_pBackGroundBoxRenderer, kBackGroundBoxZ);
    addRenderer(m_pBackGroundSelectedBoxRenderer, kBackGroundSelectedBoxZ);
    addRenderer(m_pFrontCrossRenderer, kFrontCrossZ);
    addRenderer(m_pBackGroundBoxDisabledRenderer, kBackGroundBoxDisabledZ);
    addRenderer(m_pFrontCrossDisabledRenderer, kFrontCrossDisabledZ);
}

std::string CheckBox::getDescription() const { return "CheckBox"; }

void CheckBox::loadTextures(const char* backGround, const char* backGroundSelected, const char* cross,
                            const char* backGroundDisabled, const char* frontCrossDisabled, TextureResType texType) {
    loadTextureBackGround(backGround, texType);
    loadTextureBackGroundSelected(backGroundSelected, texType);
    loadTextureFrontCross(cross, texType);
    loadTextureBackGroundDisabled(backGroundDisabled, texType);
    loadTextureFrontCrossDisabled(frontCrossDisabled, texType);
}

void CheckBox::loadTextureBackGround(const char* backGround, TextureResType texType) {
    if (!backGround || !*backGround) return;
    m_strBackGroundFileName = backGround;
    m_eBackGroundTexType = texType;
    detail::loadTexture(m_pBackGroundBoxRenderer, backGround, texType);
    updateRGBAToRenderer(m_pBackGroundBoxRenderer);
    updateFlippedX();
    updateFlippedY();
    textureScaleChangedWithSize(m_pBackGroundBoxRenderer);
}

void CheckBox::loadTextureBackGroundSelected(const char* backGroundSelected, TextureResType texType) {
    if (!backGroundSelected || !*backGroundSelected) return;
    m_strBackGroundSelectedFileName = backGroundSelected;
    m_eBackGroundSelectedTexType = texType;
    detail::loadTexture(m_pBackGroundSelectedBoxRenderer, backGroundSelected, texType);
    updateRGBAToRenderer(m_pBackGroundSelectedBoxRenderer);
    updateFlippedX();
    updateFlippedY();
    textureScaleChangedWithSize(m_pBackGroundSelectedBoxRenderer);
}

void CheckBox::loadTextureFrontCross(const char* cross, TextureResType texType) {
    if (!cross || !*cross) return;
    m_strFrontCrossFileName = cross;
    m_eFrontCrossTexType = texType;
    detail::loadTexture(m_pFrontCrossRenderer, cross, texType);
    updateRGBAToRenderer(m_pFrontCrossRenderer);
    updateFlippedX();
    updateFlippedY();
    textureScaleChangedWithSize(m_pFrontCrossRenderer);
}

void CheckBox::loadTextureBackGroundDisabled(const char* backGroundDisabled, TextureResType texType) {
    if (!backGroundDisabled || !*backGroundDisabled) return;
    m_strBackGroundDisabledFileName = backGroundDisabled;
    m_eBackGroundDisabledTexType = texType;
    detail::loadTexture(m_pBackGroundBoxDisabledRenderer, backGroundDisabled, texType);
    updateRGBAToRenderer(m_pBackGroundBoxDisabledRenderer);
    updateFlippedX();
    updateFlippedY();
    textureScaleChangedWithSize(m_pBackGroundBoxDisabledRenderer);
}

void CheckBox::loadTextureFrontCrossDisabled(const char* frontCrossDisabled, TextureResType texType) {
    if (!frontCrossDisabled || !*frontCrossDisabled) return;
    m_strFrontCrossDisabledFileName = frontCrossDisabled;
    m_eFrontCrossDisabledTexType = texType;
    detail::loadTexture(m_pFrontCrossDisabledRenderer, frontCrossDisabled, texType);
    updateRGBAToRenderer(m_pFrontCrossDisabledRenderer);
    updateFlippedX();
    updateFlippedY();
    textureScaleChangedWithSize(m_pFrontCrossDisabledRenderer);
}

void CheckBox::setSelectedState(bool selected) {
    if (selected == m_bIsSelected) return;
    m_bIsSelected = selected;
    m_pFrontCrossRenderer->setVisible(m_bIsSelected);
}

void CheckBox::addEventListenerCheckBox(CCObject* target, SEL_SelectedStateEvent selector) {
    m_pSelectedStateEventListener = target;
    m_pfnSelectedStateEventSelector = selector;
}

void CheckBox::selectedEvent() {
    retain();
    if (m_pSelectedStateEventListener && m_pfnSelectedStateEventSelector) {
        (m_pSelectedStateEventListener->*m_pfnSelectedStateEventSelector)(this, CHECKBOX_STATE_EVENT_SELECTED);
    }
    executeScriptEvent(CheckBoxScriptEvent[CHECKBOX_STATE_EVENT_SELECTED], "CheckBox");
    release();
}

void CheckBox::unSelectedEvent() {
    retain();
    if (m_pSelectedStateEventListener && m_pfnSelectedStateEventSelector) {
        (m_pSelectedStateEventListener->*m_pfnSelectedStateEventSelector)(this, CHECKBOX_STATE_EVENT_UNSELECTED);
    }
    executeScriptEvent(CheckBoxScriptEvent[CHECKBOX_STATE_EVENT_UNSELECTED], "CheckBox");
    release();
}

void CheckBox::onTouchEnded(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    retain();
    m_touchEndPos = touch->getLocation();
    if (m_bFocus) {
        releaseUpEvent();
        if (m_bIsSelected) {
            setSelectedState(false);
            unSelectedEvent();
        } else {
            setSelectedState(true);
            selectedEvent();
        }
    }
    setFocused(false);
    if (Widget* parent = getWidgetParent()) parent->checkChildInfo(2, this, m_touchEndPos);
    release();
}

void CheckBox::onPressStateChangedToNormal() {
    m_pBackGroundBoxRenderer->setVisible(true);
    m_pBackGroundSelectedBoxRenderer->setVisible(false);
    m_pBackGroundBoxDisabledRenderer->setVisible(false);
    m_pFrontCrossDisabledRenderer->setVisible(false);
    m_pFrontCrossRenderer->setVisible(m_bIsSelected);
}

void CheckBox::onPressStateChangedToPressed() {
    m_pBackGroundBoxRenderer->setVisible(false);
    m_pBackGroundSelectedBoxRenderer->setVisible(true);
    m_pBackGroundBoxDisabledRenderer->setVisible(false);
    m_pFrontCrossDisabledRenderer->setVisible(false);
}

void CheckBox::onPressStateChangedToDisabled() {
    m_pBackGroundBoxRenderer->setVisible(false);
    m_pBackGroundSelectedBoxRenderer->setVisible(false);
    m_pBackGroundBoxDisabledRenderer->setVisible(true);
    m_pFrontCrossRenderer->setVisible(false);
    m_pFrontCrossDisabledRenderer->setVisible(m_bIsSelected);
}

void CheckBox::setAnchorPoint(const CCPoint& pt) {
    Widget::setAnchorPoint(pt);
    m_pBackGroundBoxRenderer->setAnchorPoint(pt);
    m_pBackGroundSelectedBoxRenderer->setAnchorPoint(pt);
    m_pBackGroundBoxDisabledRenderer->setAnchorPoint(pt);
    m_pFrontCrossRenderer->setAnchorPoint(pt);
    m_pFrontCrossDisabledRenderer->setAnchorPoint(pt);
}

const CCSize& CheckBox::getContentSize() const { return m_pBackGroundBoxRenderer->getContentSize(); }

CCNode* CheckBox::getVirtualRenderer() { return m_pBackGroundBoxRenderer; }

void CheckBox::onSizeChanged() {
    Widget::onSizeChanged();
    textureScaleChangedWithSize(m_pBackGroundBoxRenderer);
    textureScaleChangedWithSize(m_pBackGroundSelectedBoxRenderer);
    textureScaleChangedWithSize(m_pFrontCrossRenderer);
    textureScaleChangedWithSize(m_pBackGroundBoxDisabledRenderer);
    textureScaleChangedWithSize(m_pFrontCrossDisabledRenderer);
}

void CheckBox::textureScaleChangedWithSize(CCNode* renderer) {
    if (m_bIgnoreSize) {
        renderer->setScale(1.0f);
        if (renderer == m_pBackGroundBoxRenderer) m_size = renderer->getContentSize();
        return;
    }
    fitRendererToSize(renderer, renderer->getContentSize());
}

void CheckBox::updateFlippedX() {
    for (CCSprite* s : {m_pBackGroundBoxRenderer, m_pBackGroundSelectedBoxRenderer, m_pFrontCrossRenderer,
                        m_pBackGroundBoxDisabledRenderer, m_pFrontCrossDisabledRenderer}) {
        s->setFlipX(m_bFlippedX);
    }
}

void CheckBox::updateFlippedY() {
    for (CCSprite* s : {m_pBackGroundBoxRenderer, m_pBackGroundSelectedBoxRenderer, m_pFrontCrossRenderer,
                        m_pBackGroundBoxDisabledRenderer, m_pFrontCrossDisabledRenderer}) {
        s->setFlipY(m_bFlippedY);
    }
}

void CheckBox::updateTextureColor() {
    for (CCSprite* s : {m_pBackGroundBoxRenderer, m_pBackGroundSelectedBoxRenderer, m_pFrontCrossRenderer,
                        m_pBackGroundBoxDisabledRenderer, m_pFrontCrossDisabledRenderer}) {
        updateColorToRenderer(s);
    }
}

void CheckBox::updateTextureOpacity() {
    for (CCSprite* s : {m_pBackGroundBoxRenderer, m_pBackGroundSelectedBoxRenderer, m_pFrontCrossRenderer,
                        m_pBackGroundBoxDisabledRenderer, m_pFrontCrossDisabledRenderer}) {
        updateOpacityToRenderer(s);
    }
}

void CheckBox::updateTextureRGBA() {
    updateTextureColor();
    updateTextureOpacity();
}

Widget* CheckBox::createCloneInstance() { return CheckBox::create(); }

void CheckBox::copySpecialProperties(Widget* widget) {
    CheckBox* model = dynamic_cast<CheckBox*>(widget);
    if (!model) return;
    loadTextureBackGround(model->m_strBackGroundFileName.c_str(), model->m_eBackGroundTexType);
    loadTextureBackGroundSelected(model->m_strBackGroundSelectedFileName.c_str(), model->m_eBackGroundSelectedTexType);
    loadTextureFrontCross(model->m_strFrontCrossFileName.c_str(), model->m_eFrontCrossTexType);
    loadTextureBackGroundDisabled(model->m_strBackGroundDisabledFileName.c_str(), model->m_eBackGroundDisabledTexType);
    loadTextureFrontCrossDisabled(model->m_strFrontCrossDisabledFileName.c_str(), model->m_eFrontCrossDisabledTexType);
    setSelectedState(model->m_bIsSelected);
}

}  // namespace ui
}  // namespace cocos2d
