#include "engine/gui/UILabel.h"

#include <cstring>

#include "engine/CCLabelTTF.h"
#include "engine/ccNumber.h"

namespace cocos2d {
namespace ui {

namespace {
constexpr int kLabelRendererZ = -1;
}

Label::Label() = default;
Label::~Label() = default;

bool Label::init() { return Widget::init(); }

void Label::initRenderer() {
    m_pLabelRenderer = CCLabelTTF::create();
    addRenderer(m_pLabelRenderer, kLabelRendererZ);
}

std::string Label::getDescription() const { return "Label"; }

void Label::setText(const std::string& text) {
    m_pLabelRenderer->setString(text.c_str());
    labelScaleChangedWithSize();
}

const char* Label::getStringValue() { return m_pLabelRenderer->getString(); }

int Label::getStringLength() { return static_cast<int>(std::strlen(m_pLabelRenderer->getString())); }

void Label::setFontSize(int size) {
    m_nFontSize = size;
    m_pLabelRenderer->setFontSize(static_cast<float>(size));
    labelScaleChangedWithSize();
}

void Label::setFontName(const std::string& name) {
    m_strFontName = name;
    m_pLabelRenderer->setFontName(name.c_str());
    labelScaleChangedWithSize();
}

void Label::setTextAreaSize(const CCSize& size) {
    m_pLabelRenderer->setDimensions(size);
    labelScaleChangedWithSize();
}

CCSize Label::getTextAreaSize() { return m_pLabelRenderer->getDimensions(); }

void Label::setTextHorizontalAlignment(CCTextAlignment alignment) {
    m_pLabelRenderer->setHorizontalAlignment(alignment);
    labelScaleChangedWithSize();
}

CCTextAlignment Label::getTextHorizontalAlignment() { return m_pLabelRenderer->getHorizontalAlignment(); }

void Label::setTextVerticalAlignment(CCVerticalTextAlignment alignment) {
    m_pLabelRenderer->setVerticalAlignment(alignment);
    labelScaleChangedWithSize();
}

CCVerticalTextAlignment Label::getTextVerticalAlignment() { return m_pLabelRenderer->getVerticalAlignment(); }

void Label::onPressStateChangedToNormal() {
    if (!m_bTouchScaleChangeEnabled) return;
    clickScale(m_fNormalScaleValueX, m_fNormalScaleValueY);
}

void Label::onPressStateChangedToPressed() {
    if (!m_bTouchScaleChangeEnabled) return;
    clickScale(m_fNormalScaleValueX + m_fOnSelectedScaleOffset, m_fNormalScaleValueY + m_fOnSelectedScaleOffset);
}

void Label::onPressStateChangedToDisabled() {}

void Label::clickScale(float scaleX, float scaleY) {
    m_pLabelRenderer->setScaleX(scaleX);
    m_pLabelRenderer->setScaleY(scaleY);
}

void Label::setAnchorPoint(const CCPoint& pt) {
    Widget::setAnchorPoint(pt);
    m_pLabelRenderer->setAnchorPoint(pt);
}

const CCSize& Label::getContentSize() const { return m_pLabelRenderer->getContentSize(); }

CCNode* Label::getVirtualRenderer() { return m_pLabelRenderer; }

void Label::onSizeChanged() {
    Widget::onSizeChanged();
    labelScaleChangedWithSize();
}

void Label::labelScaleChangedWithSize() {
    if (m_bIgnoreSize) {
        m_pLabelRenderer->setDimensions(CCSizeZero);
        m_pLabelRenderer->setScale(1.0f);
        m_size = m_pLabelRenderer->getContentSize();
        m_fNormalScaleValueX = m_fNormalScaleValueY = 1;
        return;
    }
    m_pLabelRenderer->setDimensions(m_size);
    fitRendererToSize(m_pLabelRenderer, m_pLabelRenderer->getContentSize(), &m_fNormalScaleValueX,
                      &m_fNormalScaleValueY);
}

void Label::updateFlippedX() { m_pLabelRenderer->setFlipX(m_bFlippedX); }
void Label::updateFlippedY() { m_pLabelRenderer->setFlipY(m_bFlippedY); }
void Label::updateTextureColor() { updateColorToRenderer(m_pLabelRenderer); }
void Label::updateTextureOpacity() { updateOpacityToRenderer(m_pLabelRenderer); }
void Label::updateTextureRGBA() { updateRGBAToRenderer(m_pLabelRenderer); }

Widget* Label::createCloneInstance() { return Label::create(); }

void Label::copySpecialProperties(Widget* widget) {
    Label* model = dynamic_cast<Label*>(widget);
    if (!model) return;
    setFontName(model->m_strFontName);
    setFontSize(luaNumberToInt(model->m_pLabelRenderer->getFontSize()));
    setText(model->getStringValue());
    setTouchScaleChangeEnabled(model->m_bTouchScaleChangeEnabled);
    setTextHorizontalAlignment(model->m_pLabelRenderer->getHorizontalAlignment());
    setTextVerticalAlignment(model->m_pLabelRenderer->getVerticalAlignment());
    setTextAreaSize(model->m_pLabelRenderer->getDimensions());
}

}  // namespace ui
}  // namespace cocos2d
