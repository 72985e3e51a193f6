#include "engine/gui/UIButton.h"

#include <cstdint>

#include "engine/CCActionInterval.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/CCLabelTTF.h"
#include "engine/CCSprite.h"
#include "engine/ccNumber.h"
#include "renderer_util.h"

namespace cocos2d {
namespace ui {

namespace {

constexpr int kNormalRendererZ = -2;
constexpr int kPressedRendererZ = -2;
constexpr int kDisabledRendererZ = -2;
constexpr int kTitleRendererZ = -1;

// Mask header: width and height, unsigned 16-bit little-endian.
uint32_t maskWidth(const unsigned char* mask) { return mask[0] | (static_cast<uint32_t>(mask[1]) << 8); }
uint32_t maskHeight(const unsigned char* mask) { return mask[2] | (static_cast<uint32_t>(mask[3]) << 8); }

}  // namespace

Button::Button() = default;
Button::~Button() = default;

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Button::initRenderer() {
    m_pButtonNormalRenderer = CCSprite::create();
    m_pButtonClickedRenderer = CCSprite::create();
    m_pButtonDisableRenderer = CCSprite::create();
    addRenderer(m_pButtonNormalRenderer, kNormalRendererZ);
    addRenderer(m_pButtonClickedRenderer, kPressedRendererZ);
    addRenderer(m_pButtonDisableRenderer, kDisabledRendererZ);
    m_pTitleRenderer = CCLabelTTF::create();
    addRenderer(m_pTitleRenderer, kTitleRendererZ);
}

std::string Button::getDescription() const { return "Button"; }

void Button::setScale9Enabled(bool enabled) {
    if (m_bScale9Enabled == enabled) return;
    m_eBrightStyle = BRIGHT_NONE;
    m_bScale9Enabled = enabled;
    removeRenderer(m_pButtonNormalRenderer);
    removeRenderer(m_pButtonClickedRenderer);
    removeRenderer(m_pButtonDisableRenderer);
    m_pButtonNormalRenderer = detail::makeRenderer(enabled);
    m_pButtonClickedRenderer = detail::makeRenderer(enabled);
    m_pButtonDisableRenderer = detail::makeRenderer(enabled);
    addRenderer(m_pButtonNormalRenderer, kNormalRendererZ);
    addRenderer(m_pButtonClickedRenderer, kPressedRendererZ);
    addRenderer(m_pButtonDisableRenderer, kDisabledRendererZ);
    const std::string normal = m_strNormalFileName;
    const std::string pressed = m_strClickedFileName;
    const std::string disabled = m_strDisabledFileName;
    loadTextureNormal(normal.c_str(), m_eNormalTexType);
    loadTexturePressed(pressed.c_str(), m_ePressedTexType);
    loadTextureDisabled(disabled.c_str(), m_eDisabledTexType);
    applyScale9SizeRule();
    setCapInsetsNormalRenderer(m_capInsetsNormal);
    setCapInsetsPressedRenderer(m_capInsetsPressed);
    setCapInsetsDisabledRenderer(m_capInsetsDisabled);
    setBright(m_bBright);
}

void Button::loadTextures(const char* normal, const char* selected, const char* disabled, TextureResType texType) {
    loadTextureNormal(normal, texType);
    loadTexturePressed(selected, texType);
    loadTextureDisabled(disabled, texType);
}

void Button::loadTextureNormal(const char* normal, TextureResType texType) {
    if (!normal || !*normal) return;
    m_strNormalFileName = normal;
    m_eNormalTexType = texType;
    detail::loadTexture(m_pButtonNormalRenderer, normal, texType);
    m_normalTextureSize = detail::textureSizeOf(m_pButtonNormalRenderer);
    updateFlippedX();
    updateFlippedY();
    updateRGBAToRenderer(m_pButtonNormalRenderer);
    m_pButtonNormalRenderer->setAnchorPoint(getAnchorPoint());
    normalTextureScaleChangedWithSize();
    m_bNormalTextureLoaded = true;
}

void Button::loadTexturePressed(const char* selected, TextureResType texType) {
    if (!selected || !*selected) return;
    m_strClickedFileName = selected;
    m_ePressedTexType = texType;
    detail::loadTexture(m_pButtonClickedRenderer, selected, texType);
    m_pressedTextureSize = detail::textureSizeOf(m_pButtonClickedRenderer);
    updateFlippedX();
    updateFlippedY();
    updateRGBAToRenderer(m_pButtonClickedRenderer);
    m_pButtonClickedRenderer->setAnchorPoint(getAnchorPoint());
    pressedTextureScaleChangedWithSize();
    m_bPressedTextureLoaded = true;
}

void Button::loadTextureDisabled(const char* disabled, TextureResType texType) {
    if (!disabled || !*disabled) return;
    m_strDisabledFileName = disabled;
    m_eDisabledTexType = texType;
    detail::loadTexture(m_pButtonDisableRenderer, disabled, texType);
    m_disabledTextureSize = detail::textureSizeOf(m_pButtonDisableRenderer);
    updateFlippedX();
    updateFlippedY();
    updateRGBAToRenderer(m_pButtonDisableRenderer);
    m_pButtonDisableRenderer->setAnchorPoint(getAnchorPoint());
    disabledTextureScaleChangedWithSize();
    m_bDisabledTextureLoaded = true;
}

void Button::setCapInsets(const CCRect& capInsets) {
    setCapInsetsNormalRenderer(capInsets);
    setCapInsetsPressedRenderer(capInsets);
    setCapInsetsDisabledRenderer(capInsets);
}

void Button::setCapInsetsNormalRenderer(const CCRect& capInsets) {
    m_capInsetsNormal = capInsets;
    if (detail::setRendererCapInsets(m_pButtonNormalRenderer, capInsets)) normalTextureScaleChangedWithSize();
}

void Button::setCapInsetsPressedRenderer(const CCRect& capInsets) {
    m_capInsetsPressed = capInsets;
    if (detail::setRendererCapInsets(m_pButtonClickedRenderer, capInsets)) pressedTextureScaleChangedWithSize();
}

void Button::setCapInsetsDisabledRenderer(const CCRect& capInsets) {
    m_capInsetsDisabled = capInsets;
    if (detail::setRendererCapInsets(m_pButtonDisableRenderer, capInsets)) disabledTextureScaleChangedWithSize();
}

// ---- states ----

void Button::zoomTo(CCNode* renderer, float scaleX, float scaleY, bool animated) {
    renderer->stopAllActions();
    if (animated) {
        renderer->runAction(CCScaleTo::create(0.05f, scaleX, scaleY));
    } else {
        renderer->setScaleX(scaleX);
        renderer->setScaleY(scaleY);
    }
}

void Button::onPressStateChangedToNormal() {
    m_pButtonNormalRenderer->setVisible(true);
    m_pButtonClickedRenderer->setVisible(false);
    m_pButtonDisableRenderer->setVisible(false);
    if (m_bPressedActionEnabled) {
        zoomTo(m_pButtonNormalRenderer, m_fNormalTextureScaleXInSize, m_fNormalTextureScaleYInSize, true);
        zoomTo(m_pButtonClickedRenderer, m_fPressedTextureScaleXInSize, m_fPressedTextureScaleYInSize, false);
    }
}

void Button::onPressStateChangedToPressed() {
    // Without a pressed image the normal one stays up.
    m_pButtonNormalRenderer->setVisible(!m_bPressedTextureLoaded);
    m_pButtonClickedRenderer->setVisible(m_bPressedTextureLoaded);
    m_pButtonDisableRenderer->setVisible(false);
    if (m_bPressedActionEnabled) {
        if (m_bPressedTextureLoaded) {
            zoomTo(m_pButtonClickedRenderer, m_fPressedTextureScaleXInSize + 0.1f, m_fPressedTextureScaleYInSize + 0.1f,
                   true);
            zoomTo(m_pButtonNormalRenderer, m_fPressedTextureScaleXInSize + 0.1f, m_fPressedTextureScaleYInSize + 0.1f,
                   false);
        } else {
            zoomTo(m_pButtonNormalRenderer, m_fNormalTextureScaleXInSize + 0.1f, m_fNormalTextureScaleYInSize + 0.1f,
                   true);
        }
    }
}

void Button::onPressStateChangedToDisabled() {
    m_pButtonNormalRenderer->setVisible(false);
    m_pButtonClickedRenderer->setVisible(false);
    m_pButtonDisableRenderer->setVisible(true);
    zoomTo(m_pButtonNormalRenderer, m_fNormalTextureScaleXInSize, m_fNormalTextureScaleYInSize, false);
    zoomTo(m_pButtonClickedRenderer, m_fPressedTextureScaleXInSize, m_fPressedTextureScaleYInSize, false);
}

CCNode* Button::getVirtualRenderer() {
    if (m_bBright) {
        switch (m_eBrightStyle) {
            case BRIGHT_HIGHLIGHT:
                return m_pButtonClickedRenderer;
            default:
                return m_pButtonNormalRenderer;
        }
    }
    return m_pButtonDisableRenderer;
}

// ---- mask ----

void Button::loadTextureMask(const char* fileName) {
    m_pMaskData.reset();
    if (!fileName || !*fileName) return;
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(fileName);
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(CCFileCrypto::sharedFileCrypto()->getFileData(fullPath.c_str(), "rb", &size));
    if (!data) return;
    if (size < 4) {
        CCLog("cocos2d: Button: the mask %s is too short for its header", fileName);
        return;
    }
    const uint64_t points = static_cast<uint64_t>(maskWidth(data.get())) * maskHeight(data.get());
    if (size - 4 < (points + 7) / 8) {
        CCLog("cocos2d: Button: the mask %s is shorter than its %u x %u points", fileName, maskWidth(data.get()),
              maskHeight(data.get()));
        return;
    }
    m_pMaskData = std::move(data);
}

bool Button::hitTest(const CCPoint& pt) {
    if (!Widget::hitTest(pt)) return false;
    if (!m_pMaskData) return true;
    // From the bottom left corner of the widget's rectangle.
    const CCPoint nsp = convertToNodeSpace(pt);
    const CCPoint& anchor = getAnchorPoint();
    const CCPoint& anchorInPoints = getAnchorPointInPoints();
    const float px = nsp.x - (anchorInPoints.x - anchor.x * m_size.width);
    const float py = nsp.y - (anchorInPoints.y - anchor.y * m_size.height);
    const int64_t width = maskWidth(m_pMaskData.get());
    const int64_t height = maskHeight(m_pMaskData.get());
    const int64_t column = luaNumberToInt(px);
    const int64_t row = height - 1 - luaNumberToInt(py);
    if (column < 0 || column >= width || row < 0 || row >= height) return false;
    const uint64_t bit = static_cast<uint64_t>(row * width + column);
    return (m_pMaskData[4 + bit / 8] >> (bit % 8)) & 1;
}

// ---- title ----

void Button::setTitleText(const std::string& text) { m_pTitleRenderer->setString(text.c_str()); }

const char* Button::getTitleText() { return m_pTitleRenderer->getString(); }

void Button::setTitleColor(const ccColor3B& color) {
    m_titleColor = color;
    m_pTitleRenderer->setColor(color);
}

const ccColor3B& Button::getTitleColor() { return m_pTitleRenderer->getColor(); }

void Button::setTitleFontSize(float size) { m_pTitleRenderer->setFontSize(size); }

float Button::getTitleFontSize() { return m_pTitleRenderer->getFontSize(); }

void Button::setTitleFontName(const char* fontName) { m_pTitleRenderer->setFontName(fontName); }

const char* Button::getTitleFontName() { return m_pTitleRenderer->getFontName(); }

void Button::updateTitleLocation() {
    // At the centre of the button's rectangle.
    const CCPoint& anchor = getAnchorPoint();
    m_pTitleRenderer->setPosition(CCPoint(m_size.width * (0.5f - anchor.x), m_size.height * (0.5f - anchor.y)));
}

// ---- size and look ----

void Button::setAnchorPoint(const CCPoint& pt) {
    Widget::setAnchorPoint(pt);
    m_pButtonNormalRenderer->setAnchorPoint(pt);
    m_pButtonClickedRenderer->setAnchorPoint(pt);
    m_pButtonDisableRenderer->setAnchorPoint(pt);
    updateTitleLocation();
}

void Button::onSizeChanged() {
    Widget::onSizeChanged();
    updateTitleLocation();
    normalTextureScaleChangedWithSize();
    pressedTextureScaleChangedWithSize();
    disabledTextureScaleChangedWithSize();
}

void Button::normalTextureScaleChangedWithSize() {
    normalRendererScale();
    updateTitleLocation();
}

void Button::normalRendererScale() {
    fitStateRenderer(m_pButtonNormalRenderer, m_normalTextureSize, &m_fNormalTextureScaleXInSize,
                     &m_fNormalTextureScaleYInSize);
    if (m_bIgnoreSize && !m_bScale9Enabled) m_size = m_normalTextureSize;
}

void Button::pressedTextureScaleChangedWithSize() {
    fitStateRenderer(m_pButtonClickedRenderer, m_pressedTextureSize, &m_fPressedTextureScaleXInSize,
                     &m_fPressedTextureScaleYInSize);
}

void Button::disabledTextureScaleChangedWithSize() {
    fitStateRenderer(m_pButtonDisableRenderer, m_disabledTextureSize, nullptr, nullptr);
}

void Button::fitStateRenderer(CCNode* renderer, const CCSize& textureSize, float* scaleX, float* scaleY) {
    if (!m_bIgnoreSize) {
        fitRendererToSize(renderer, textureSize, scaleX, scaleY);
        return;
    }
    // A nine-slice image keeps the size it has.
    if (m_bScale9Enabled) return;
    renderer->setScale(1.0f);
    if (scaleX) *scaleX = 1;
    if (scaleY) *scaleY = 1;
}

void Button::updateFlippedX() {
    detail::setRendererFlipX(m_pButtonNormalRenderer, m_bFlippedX);
    detail::setRendererFlipX(m_pButtonClickedRenderer, m_bFlippedX);
    detail::setRendererFlipX(m_pButtonDisableRenderer, m_bFlippedX);
}

void Button::updateFlippedY() {
    detail::setRendererFlipY(m_pButtonNormalRenderer, m_bFlippedY);
    detail::setRendererFlipY(m_pButtonClickedRenderer, m_bFlippedY);
    detail::setRendererFlipY(m_pButtonDisableRenderer, m_bFlippedY);
}

void Button::updateTextureColor() {
    updateColorToRenderer(m_pButtonNormalRenderer);
    updateColorToRenderer(m_pButtonClickedRenderer);
    updateColorToRenderer(m_pButtonDisableRenderer);
}

void Button::updateTextureOpacity() {
    updateOpacityToRenderer(m_pButtonNormalRenderer);
    updateOpacityToRenderer(m_pButtonClickedRenderer);
    updateOpacityToRenderer(m_pButtonDisableRenderer);
}

void Button::updateTextureRGBA() {
    updateTextureColor();
    updateTextureOpacity();
}

Widget* Button::createCloneInstance() { return Button::create(); }

void Button::copySpecialProperties(Widget* widget) {
    Button* model = dynamic_cast<Button*>(widget);
    if (!model) return;
    // The mask stays with the model.
    m_bPrevIgnoreSize = model->m_bPrevIgnoreSize;
    setScale9Enabled(model->m_bScale9Enabled);
    loadTextureNormal(model->m_strNormalFileName.c_str(), model->m_eNormalTexType);
    loadTexturePressed(model->m_strClickedFileName.c_str(), model->m_ePressedTexType);
    loadTextureDisabled(model->m_strDisabledFileName.c_str(), model->m_eDisabledTexType);
    setCapInsetsNormalRenderer(model->m_capInsetsNormal);
    setCapInsetsPressedRenderer(model->m_capInsetsPressed);
    setCapInsetsDisabledRenderer(model->m_capInsetsDisabled);
    setPressedActionEnabled(model->m_bPressedActionEnabled);
    setTitleText(model->getTitleText());
    setTitleFontName(model->getTitleFontName());
    setTitleFontSize(model->getTitleFontSize());
    setTitleColor(model->getTitleColor());
}

}  // namespace ui
}  // namespace cocos2d
