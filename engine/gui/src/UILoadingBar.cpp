#include "engine/gui/UILoadingBar.h"

#include "engine/CCSprite.h"
#include "engine/gui/CCScale9Sprite.h"
#include "renderer_util.h"

namespace cocos2d {
namespace ui {

namespace {
constexpr int kBarRendererZ = -1;
}

LoadingBar::LoadingBar() = default;
LoadingBar::~LoadingBar() = default;

std::string LoadingBar::getDescription() const { return "LoadingBar"; }

void LoadingBar::initRenderer() {
    m_pBarRenderer = CCSprite::create();
    addRenderer(m_pBarRenderer, kBarRendererZ);
    placeRenderer();
}

void LoadingBar::setDirection(LoadingBarType dir) {
    if (m_eBarType == dir) return;
    m_eBarType = dir;
    placeRenderer();
}

void LoadingBar::placeRenderer() {
    // From the left or right end of the widget's rectangle, at the height
    // its anchor gives.
    const CCPoint& anchor = getAnchorPoint();
    switch (m_eBarType) {
        case LoadingBarTypeLeft:
            m_pBarRenderer->setAnchorPoint(CCPoint(0, anchor.y));
            m_pBarRenderer->setPosition(CCPoint(-anchor.x * m_fTotalLength, 0));
            if (!m_bScale9Enabled) detail::setRendererFlipX(m_pBarRenderer, false);
            break;
        case LoadingBarTypeRight:
            m_pBarRenderer->setAnchorPoint(CCPoint(1, anchor.y));
            m_pBarRenderer->setPosition(CCPoint((1 - anchor.x) * m_fTotalLength, 0));
            if (!m_bScale9Enabled) detail::setRendererFlipX(m_pBarRenderer, true);
            break;
    }
}

void LoadingBar::setAnchorPoint(const CCPoint& pt) {
    Widget::setAnchorPoint(pt);
    if (m_pBarRenderer) placeRenderer();
}

void LoadingBar::loadTexture(const char* texture, TextureResType texType) {
    if (!texture || !*texture) return;
    m_eRenderBarTexType = texType;
    m_strTextureFile = texture;
    detail::loadTexture(m_pBarRenderer, texture, texType);
    detail::setRendererCapInsets(m_pBarRenderer, m_capInsets);
    updateRGBAToRenderer(m_pBarRenderer);
    m_barRendererTextureSize = detail::textureSizeOf(m_pBarRenderer);
    barRendererScaleChangedWithSize();
    setPercent(m_nPercent);
}

void LoadingBar::setScale9Enabled(bool enabled) {
    if (m_bScale9Enabled == enabled) return;
    m_bScale9Enabled = enabled;
    removeRenderer(m_pBarRenderer);
    m_pBarRenderer = detail::makeRenderer(enabled);
    addRenderer(m_pBarRenderer, kBarRendererZ);
    placeRenderer();
    if (!m_strTextureFile.empty()) {
        const std::string file = m_strTextureFile;
        loadTexture(file.c_str(), m_eRenderBarTexType);
    }
    applyScale9SizeRule();
    setCapInsets(m_capInsets);
}

void LoadingBar::setCapInsets(const CCRect& capInsets) {
    m_capInsets = capInsets;
    if (detail::setRendererCapInsets(m_pBarRenderer, capInsets)) setScale9Scale();
}

void LoadingBar::setPercent(int percent) {
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    m_nPercent = percent;
    if (m_fTotalLength <= 0) return;
    const float ratio = percent / 100.0f;
    if (m_bScale9Enabled) {
        setScale9Scale();
        return;
    }
    auto* sprite = dynamic_cast<CCSprite*>(m_pBarRenderer);
    if (!sprite) return;
    CCRect rect = sprite->getTextureRect();
    rect.size.width = m_barRendererTextureSize.width * ratio;
    sprite->setTextureRect(rect, sprite->isTextureRectRotated(), rect.size);
}

void LoadingBar::onSizeChanged() {
    Widget::onSizeChanged();
    barRendererScaleChangedWithSize();
}

void LoadingBar::barRendererScaleChangedWithSize() {
    if (m_bIgnoreSize) {
        if (!m_bScale9Enabled) {
            m_fTotalLength = m_barRendererTextureSize.width;
            m_pBarRenderer->setScale(1.0f);
            m_size = m_barRendererTextureSize;
        }
    } else {
        m_fTotalLength = m_size.width;
        if (m_bScale9Enabled) {
            setScale9Scale();
        } else {
            fitRendererToSize(m_pBarRenderer, m_barRendererTextureSize);
        }
    }
    placeRenderer();
}

void LoadingBar::setScale9Scale() {
    auto* scale9 = dynamic_cast<extension::CCScale9Sprite*>(m_pBarRenderer);
    if (!scale9) return;
    const float width = m_nPercent / 100.0f * m_fTotalLength;
    scale9->setPreferredSize(CCSize(width, m_size.height));
}

void LoadingBar::updateTextureColor() { updateColorToRenderer(m_pBarRenderer); }
void LoadingBar::updateTextureOpacity() { updateOpacityToRenderer(m_pBarRenderer); }
void LoadingBar::updateTextureRGBA() { updateRGBAToRenderer(m_pBarRenderer); }

Widget* LoadingBar::createCloneInstance() { return LoadingBar::create(); }

void LoadingBar::copySpecialProperties(Widget* widget) {
    LoadingBar* model = dynamic_cast<LoadingBar*>(widget);
    if (!model) return;
    m_bPrevIgnoreSize = model->m_bPrevIgnoreSize;
    setScale9Enabled(model->m_bScale9Enabled);
    loadTexture(model->m_strTextureFile.c_str(), model->m_eRenderBarTexType);
    setCapInsets(model->m_capInsets);
    setPercent(model->m_nPercent);
    setDirection(model->m_eBarType);
}

}  // namespace ui
}  // namespace cocos2d
