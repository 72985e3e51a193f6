#include "engine/gui/UILabelAtlas.h"

#include "engine/CCLabelAtlas.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"

namespace cocos2d {
namespace ui {

namespace {
constexpr int kLabelAtlasRendererZ = -1;

unsigned int cellSide(int value) { return value > 0 ? static_cast<unsigned int>(value) : 0; }
}  // namespace

UICCLabelAtlas* UICCLabelAtlas::create() {
    auto* label = new UICCLabelAtlas();
    return ccAutoreleased(label, label->init());
}

bool UICCLabelAtlas::setProperty(const std::string& string, const std::string& charMapFile, unsigned int itemWidth,
                                 unsigned int itemHeight, unsigned int startCharMap) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(charMapFile.c_str());
    return setProperty(string, texture, itemWidth, itemHeight, startCharMap);
}

bool UICCLabelAtlas::setProperty(const std::string& string, CCTexture2D* texture, unsigned int itemWidth,
                                 unsigned int itemHeight, unsigned int startCharMap) {
    if (!texture) return false;
    return initWithString(string.c_str(), texture, itemWidth, itemHeight, startCharMap);
}

LabelAtlas::LabelAtlas() = default;
LabelAtlas::~LabelAtlas() = default;

void LabelAtlas::initRenderer() {
    m_pLabelAtlasRenderer = UICCLabelAtlas::create();
    addRenderer(m_pLabelAtlasRenderer, kLabelAtlasRendererZ);
}

std::string LabelAtlas::getDescription() const { return "LabelAtlas"; }

void LabelAtlas::setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap) {
    m_strStringValue = stringValue;
    m_strCharMapFileName = charMapFile;
    m_nItemWidth = itemWidth;
    m_nItemHeight = itemHeight;
    m_strStartCharMap = startCharMap;
    const unsigned int start = startCharMap.empty() ? 0 : static_cast<unsigned char>(startCharMap[0]);
    if (!m_pLabelAtlasRenderer->setProperty(stringValue, charMapFile, cellSide(itemWidth), cellSide(itemHeight),
                                            start)) {
        return;
    }
    m_pLabelAtlasRenderer->setAnchorPoint(getAnchorPoint());
    updateRGBAToRenderer(m_pLabelAtlasRenderer);
    labelAtlasScaleChangedWithSize();
}

void LabelAtlas::setStringValue(const std::string& value) {
    m_strStringValue = value;
    m_pLabelAtlasRenderer->setString(value.c_str());
    labelAtlasScaleChangedWithSize();
}

const char* LabelAtlas::getStringValue() { return m_pLabelAtlasRenderer->getString(); }

void LabelAtlas::setAnchorPoint(const CCPoint& pt) {
    Widget::setAnchorPoint(pt);
    m_pLabelAtlasRenderer->setAnchorPoint(pt);
}

const CCSize& LabelAtlas::getContentSize() const { return m_pLabelAtlasRenderer->getContentSize(); }

CCNode* LabelAtlas::getVirtualRenderer() { return m_pLabelAtlasRenderer; }

void LabelAtlas::onSizeChanged() {
    Widget::onSizeChanged();
    labelAtlasScaleChangedWithSize();
}

void LabelAtlas::labelAtlasScaleChangedWithSize() {
    if (m_bIgnoreSize) {
        m_pLabelAtlasRenderer->setScale(1.0f);
        m_size = m_pLabelAtlasRenderer->getContentSize();
        return;
    }
    fitRendererToSize(m_pLabelAtlasRenderer, m_pLabelAtlasRenderer->getContentSize());
}

void LabelAtlas::updateTextureColor() { updateColorToRenderer(m_pLabelAtlasRenderer); }
void LabelAtlas::updateTextureOpacity() { updateOpacityToRenderer(m_pLabelAtlasRenderer); }
void LabelAtlas::updateTextureRGBA() { updateRGBAToRenderer(m_pLabelAtlasRenderer); }

Widget* LabelAtlas::createCloneInstance() { return LabelAtlas::create(); }

void LabelAtlas::copySpecialProperties(Widget* widget) {
    LabelAtlas* model = dynamic_cast<LabelAtlas*>(widget);
    if (!model) return;
    setProperty(model->m_strStringValue, model->m_strCharMapFileName, model->m_nItemWidth, model->m_nItemHeight,
                model->m_strStartCharMap);
}

}  // namespace ui
}  // namespace cocos2d
