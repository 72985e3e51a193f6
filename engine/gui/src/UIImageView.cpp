#include "engine/gui/UIImageView.h"

#include "engine/CCSprite.h"
#include "renderer_util.h"

namespace cocos2d {
namespace ui {

namespace {
constexpr int kImageRendererZ = -1;
}

ImageView::ImageView() = default;
ImageView::~ImageView() = default;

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
    detail::setRendererCapInsets(m_pImageRenderer, m_capInsets);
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
    applyScale9SizeRule();
    setCapInsets(m_capInsets);
}

void ImageView::setCapInsets(const CCRect& capInsets) {
    m_capInsets = capInsets;
    if (detail::setRendererCapInsets(m_pImageRenderer, capInsets) && !m_bIgnoreSize) {
        fitRendererToSize(m_pImageRenderer, m_imageTextureSize);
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
    fitRendererToSize(m_pImageRenderer, m_pImageRenderer->getContentSize());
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
