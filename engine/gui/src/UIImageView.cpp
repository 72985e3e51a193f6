#include "engine/gui/UIImageView.h"

#include "engine/CCSprite.h"
#include "engine/gui/CCScale9Sprite.h"
#include "renderer_util.h"

namespace cocos2d {
namespace ui {

namespace {
constexpr int kImageRendererZ = -1;
}

ImageView::ImageView() = default;
ImageView::~ImageView() = default;

ImageView* ImageView::create() {
    ImageView* widget = new ImageView();
    if (widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

void ImageView::initRenderer() {
    m_pImageRenderer = CCSprite::create();
    addRenderer(m_pImageRenderer, kImageRendererZ);
}

std::string ImageView::getDescription() const { return "ImageView"; }

void ImageView::loadTexture(const char* fileName, TextureResType texType) {
    if (!fileName || !*fileName) return;
    m_strTextureFile = fileName;
    m_eImageTexType = texType;
    detail::loadTexture(m_pImageRenderer, fileName, texType);
    if (auto* scale9 = dynamic_cast<extension::CCScale9Sprite*>(m_pImageRenderer)) {
        scale9->setCapInsets(m_capInsets);
    }
    m_imageTextureSize = detail::textureSizeOf(m_pImageRenderer);
    updateFlippedX();
    updateFlippedY();
    updateRGBAToRenderer(m_pImageRenderer);
    m_pImageRenderer->setAnchorPoint(getAnchorPoint());
    imageTextureScaleChangedWithSize();
}

void ImageView::setTextureRect(const CCRect& rect) {
    if (m_bScale9Enabled) return;
    if (auto* sprite = dynamic_cast<CCSprite*>(m_pImageRenderer)) sprite->setTextureRect(rect);
}

void ImageView::setScale9Enabled(bool enabled) {
    if (m_bScale9Enabled == enabled) return;
    m_bScale9Enabled = enabled;
    removeRenderer(m_pImageRenderer);
    m_pImageRenderer = detail::makeRenderer(enabled);
    addRenderer(m_pImageRenderer, kImageRendererZ);
    if (!m_strTextureFile.empty()) {
        const std::string file = m_strTextureFile;
        loadTexture(file.c_str(), m_eImageTexType);
    }
    if (m_bScale9Enabled) {
        const bool ignoreBefore = m_bIgnoreSize;
        ignoreContentAdaptWithSize(false);
        m_bPrevIgnoreSize = ignoreBefore;
    } else {
        ignoreContentAdaptWithSize(m_bPrevIgnoreSize);
    }
    setCapInsets(m_capInsets);
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    // A nine-slice image always takes the widget size.
    if (!m_bScale9Enabled || !ignore) {
        Widget::ignoreContentAdaptWithSize(ignore);
        m_bPrevIgnoreSize = ignore;
    }
}

void ImageView::setCapInsets(const CCRect& capInsets) {
    m_capInsets = capInsets;
    if (auto* scale9 = dynamic_cast<extension::CCScale9Sprite*>(m_pImageRenderer)) {
        scale9->setCapInsets(capInsets);
        if (!m_bIgnoreSize) scale9->setPreferredSize(m_size);
    }
}

void ImageView::setAnchorPoint(const CCPoint& pt) {
    Widget::setAnchorPoint(pt);
    m_pImageRenderer->setAnchorPoint(pt);
}

void ImageView::onSizeChanged() {
    Widget::onSizeChanged();
    imageTextureScaleChangedWithSize();
}

void ImageView::imageTextureScaleChangedWithSize() {
    if (m_bIgnoreSize) {
        if (!m_bScale9Enabled) {
            m_pImageRenderer->setScale(1.0f);
            m_size = m_imageTextureSize;
        }
        return;
    }
    if (auto* scale9 = dynamic_cast<extension::CCScale9Sprite*>(m_pImageRenderer)) {
        scale9->setPreferredSize(m_size);
        return;
    }
    const CCSize textureSize = m_pImageRenderer->getContentSize();
    if (textureSize.width <= 0 || textureSize.height <= 0) {
        m_pImageRenderer->setScale(1.0f);
        return;
    }
    m_pImageRenderer->setScaleX(m_size.width / textureSize.width);
    m_pImageRenderer->setScaleY(m_size.height / textureSize.height);
}

void ImageView::updateFlippedX() { detail::setRendererFlipX(m_pImageRenderer, m_bFlippedX); }
void ImageView::updateFlippedY() { detail::setRendererFlipY(m_pImageRenderer, m_bFlippedY); }
void ImageView::updateTextureColor() { updateColorToRenderer(m_pImageRenderer); }
void ImageView::updateTextureOpacity() { updateOpacityToRenderer(m_pImageRenderer); }
void ImageView::updateTextureRGBA() { updateRGBAToRenderer(m_pImageRenderer); }

Widget* ImageView::createCloneInstance() { return ImageView::create(); }

void ImageView::copySpecialProperties(Widget* widget) {
    ImageView* model = dynamic_cast<ImageView*>(widget);
    if (!model) return;
    m_bPrevIgnoreSize = model->m_bPrevIgnoreSize;
    setScale9Enabled(model->m_bScale9Enabled);
    loadTexture(model->m_strTextureFile.c_str(), model->m_eImageTexType);
    setCapInsets(model->m_capInsets);
}

}  // namespace ui
}  // namespace cocos2d
