#include "ui/CustomLabelRich.h"

#include <cstring>

#include "engine/ccNumber.h"
#include "ui/CCRichLabelTTF.h"

namespace cocos2d {
namespace ui {

namespace {
constexpr int kRichRendererZ = -1;
}

CustomLabelRich* CustomLabelRich::create() {
    auto* widget = new CustomLabelRich();
    return ccAutoreleased(widget, widget->init());
}

CCObject* CustomLabelRich::createInstance() { return create(); }

// The widget's own init: the label's would make nothing more.
bool CustomLabelRich::init() { return Widget::init() && m_pRichLabelRenderer; }

void CustomLabelRich::initRenderer() {
    m_pRichLabelRenderer = CCRichLabelTTF::create();
    if (m_pRichLabelRenderer) addRenderer(m_pRichLabelRenderer, kRichRendererZ);
}

std::string CustomLabelRich::getDescription() const { return "CustomLabelRich"; }

// ---- text and font ----

void CustomLabelRich::setText(const std::string& text) {
    m_pRichLabelRenderer->setString(text.c_str());
    labelScaleChangedWithSize();
}

const char* CustomLabelRich::getStringValue() { return m_pRichLabelRenderer->getString(); }

int CustomLabelRich::getStringLength() { return static_cast<int>(std::strlen(m_pRichLabelRenderer->getString())); }

void CustomLabelRich::setFontSize(int size) {
    m_nFontSize = size;
    m_pRichLabelRenderer->setFontSize(static_cast<float>(size));
    labelScaleChangedWithSize();
}

void CustomLabelRich::setFontName(const std::string& name) {
    m_strFontName = name;
    m_pRichLabelRenderer->setFontName(name.c_str());
    labelScaleChangedWithSize();
}

void CustomLabelRich::setTextAreaSize(const CCSize& size) {
    m_pRichLabelRenderer->setDimensions(size);
    labelScaleChangedWithSize();
}

CCSize CustomLabelRich::getTextAreaSize() { return m_pRichLabelRenderer->getDimensions(); }

void CustomLabelRich::setTextHorizontalAlignment(CCTextAlignment alignment) {
    m_pRichLabelRenderer->setHorizontalAlignment(alignment);
    labelScaleChangedWithSize();
}

CCTextAlignment CustomLabelRich::getTextHorizontalAlignment() { return m_pRichLabelRenderer->getHorizontalAlignment(); }

void CustomLabelRich::setTextVerticalAlignment(CCVerticalTextAlignment alignment) {
    m_pRichLabelRenderer->setVerticalAlignment(alignment);
    labelScaleChangedWithSize();
}

CCVerticalTextAlignment CustomLabelRich::getTextVerticalAlignment() {
    return m_pRichLabelRenderer->getVerticalAlignment();
}

// ---- size and touch scale ----

void CustomLabelRich::setAnchorPoint(const CCPoint& pt) {
    Widget::setAnchorPoint(pt);
    // Also while the widget's init runs, before the renderer exists.
    if (m_pRichLabelRenderer) m_pRichLabelRenderer->setAnchorPoint(pt);
}

const CCSize& CustomLabelRich::getContentSize() const {
    return m_pRichLabelRenderer ? m_pRichLabelRenderer->getContentSize() : Widget::getContentSize();
}

CCNode* CustomLabelRich::getVirtualRenderer() { return m_pRichLabelRenderer; }

void CustomLabelRich::onSizeChanged() {
    Widget::onSizeChanged();
    labelScaleChangedWithSize();
}

void CustomLabelRich::labelScaleChangedWithSize() {
    if (!m_pRichLabelRenderer) return;
    if (m_bIgnoreSize) {
        m_pRichLabelRenderer->setDimensions(CCSizeZero);
        m_pRichLabelRenderer->setScale(1.0f);
        m_size = m_pRichLabelRenderer->getContentSize();
        m_fNormalScaleValueX = m_fNormalScaleValueY = 1;
        return;
    }
    m_pRichLabelRenderer->setDimensions(m_size);
    fitRendererToSize(m_pRichLabelRenderer, m_pRichLabelRenderer->getContentSize(), &m_fNormalScaleValueX,
                      &m_fNormalScaleValueY);
}

void CustomLabelRich::onPressStateChangedToNormal() {
    if (!m_bTouchScaleChangeEnabled || !m_pRichLabelRenderer) return;
    m_pRichLabelRenderer->setScaleX(m_fNormalScaleValueX);
    m_pRichLabelRenderer->setScaleY(m_fNormalScaleValueY);
}

void CustomLabelRich::onPressStateChangedToPressed() {
    if (!m_bTouchScaleChangeEnabled || !m_pRichLabelRenderer) return;
    m_pRichLabelRenderer->setScaleX(m_fNormalScaleValueX + m_fOnSelectedScaleOffset);
    m_pRichLabelRenderer->setScaleY(m_fNormalScaleValueY + m_fOnSelectedScaleOffset);
}

void CustomLabelRich::onPressStateChangedToDisabled() {}

// ---- colour and flips ----

void CustomLabelRich::updateTextureColor() { updateColorToRenderer(m_pRichLabelRenderer); }
void CustomLabelRich::updateTextureOpacity() { updateOpacityToRenderer(m_pRichLabelRenderer); }
void CustomLabelRich::updateTextureRGBA() { updateRGBAToRenderer(m_pRichLabelRenderer); }
void CustomLabelRich::updateFlippedX() { m_pRichLabelRenderer->setFlipX(m_bFlippedX); }
void CustomLabelRich::updateFlippedY() { m_pRichLabelRenderer->setFlipY(m_bFlippedY); }

// ---- cloning ----

Widget* CustomLabelRich::createCloneInstance() { return create(); }

void CustomLabelRich::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<CustomLabelRich*>(widget);
    if (!model) return;
    CCRichLabelTTF* source = model->m_pRichLabelRenderer;
    setFontName(model->m_strFontName);
    setFontSize(luaNumberToInt(source->getFontSize()));
    setText(source->getString());
    setTouchScaleChangeEnabled(model->m_bTouchScaleChangeEnabled);
    setTextHorizontalAlignment(source->getHorizontalAlignment());
    setTextVerticalAlignment(source->getVerticalAlignment());
    setTextAreaSize(source->getDimensions());
}

}  // namespace ui
}  // namespace cocos2d
