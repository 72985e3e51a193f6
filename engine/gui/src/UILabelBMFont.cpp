#include "engine/gui/UILabelBMFont.h"

#include "engine/CCLabelBMFont.h"

namespace cocos2d {
namespace ui {

namespace {
constexpr int kLabelBMFontRendererZ = -1;
}  // namespace

LabelBMFont::LabelBMFont() = default;
LabelBMFont::~LabelBMFont() = default;

void LabelBMFont::initRenderer() {
    m_pLabelBMFontRenderer = CCLabelBMFont::create();
    addRenderer(m_pLabelBMFontRenderer, kLabelBMFontRendererZ);
}

std::string LabelBMFont::getDescription() const { return "LabelBMFont"; }

void LabelBMFont::setFntFile(const char* fileName) {
    if (!fileName || !*fileName) return;
    // A new label, so a font that cannot be read leaves the old one showing.
    CCLabelBMFont* label = CCLabelBMFont::create(m_strStringValue.c_str(), fileName);
    if (!label) return;
    m_strFntFileName = fileName;
    removeRenderer(m_pLabelBMFontRenderer);
    m_pLabelBMFontRenderer = label;
    addRenderer(m_pLabelBMFontRenderer, kLabelBMFontRendererZ);
    m_pLabelBMFontRenderer->setAnchorPoint(getAnchorPoint());
    m_bFntFileHasInit = true;
    updateRGBAToRenderer(m_pLabelBMFontRenderer);
    labelBMFontScaleChangedWithSize();
}

void LabelBMFont::setText(const char* value) {
    if (!value) return;
    m_strStringValue = value;
    // Without a font there is nothing to lay out yet.
    if (!m_bFntFileHasInit) return;
    m_pLabelBMFontRenderer->setString(value);
    labelBMFontScaleChangedWithSize();
}

const char* LabelBMFont::getStringValue() { return m_strStringValue.c_str(); }

void LabelBMFont::setAnchorPoint(const CCPoint& pt) {
    Widget::setAnchorPoint(pt);
    m_pLabelBMFontRenderer->setAnchorPoint(pt);
}

const CCSize& LabelBMFont::getContentSize() const { return m_pLabelBMFontRenderer->getContentSize(); }

CCNode* LabelBMFont::getVirtualRenderer() { return m_pLabelBMFontRenderer; }

void LabelBMFont::onSizeChanged() {
    Widget::onSizeChanged();
    labelBMFontScaleChangedWithSize();
}

void LabelBMFont::labelBMFontScaleChangedWithSize() {
    if (m_bIgnoreSize) {
        m_pLabelBMFontRenderer->setScale(1.0f);
        m_size = m_pLabelBMFontRenderer->getContentSize();
        return;
    }
    fitRendererToSize(m_pLabelBMFontRenderer, m_pLabelBMFontRenderer->getContentSize());
}

void LabelBMFont::updateTextureColor() { updateColorToRenderer(m_pLabelBMFontRenderer); }
void LabelBMFont::updateTextureOpacity() { updateOpacityToRenderer(m_pLabelBMFontRenderer); }
void LabelBMFont::updateTextureRGBA() { updateRGBAToRenderer(m_pLabelBMFontRenderer); }

Widget* LabelBMFont::createCloneInstance() { return LabelBMFont::create(); }

void LabelBMFont::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<LabelBMFont*>(widget);
    if (!model) return;
    setText(model->m_strStringValue.c_str());
    if (model->m_bFntFileHasInit) setFntFile(model->m_strFntFileName.c_str());
}

}  // namespace ui
}  // namespace cocos2d
