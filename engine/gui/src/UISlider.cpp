#include "engine/gui/UISlider.h"

#include "engine/CCSprite.h"
#include "engine/CCTouch.h"
#include "engine/ccNumber.h"
#include "engine/gui/CCScale9Sprite.h"
#include "renderer_util.h"

namespace cocos2d {
namespace ui {

const char* const SliderScriptEvent[1] = {"percentChanged"};

namespace {
constexpr int kBaseBarRendererZ = -3;
constexpr int kProgressBarRendererZ = -2;
constexpr int kSlidBallRendererZ = -1;
}  // namespace

Slider::Slider() = default;
Slider::~Slider() = default;

bool Slider::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Slider::initRenderer() {
    m_pBarRenderer = CCSprite::create();
    m_pProgressBarRenderer = CCSprite::create();
    addRenderer(m_pBarRenderer, kBaseBarRendererZ);
    addRenderer(m_pProgressBarRenderer, kProgressBarRendererZ);
    placeProgressBar();
    m_pSlidBallNormalRenderer = CCSprite::create();
    m_pSlidBallPressedRenderer = CCSprite::create();
    m_pSlidBallPressedRenderer->setVisible(false);
    m_pSlidBallDisabledRenderer = CCSprite::create();
    m_pSlidBallDisabledRenderer->setVisible(false);
    m_pSlidBallRenderer = CCNode::create();
    m_pSlidBallRenderer->addChild(m_pSlidBallNormalRenderer);
    m_pSlidBallRenderer->addChild(m_pSlidBallPressedRenderer);
    m_pSlidBallRenderer->addChild(m_pSlidBallDisabledRenderer);
    addRenderer(m_pSlidBallRenderer, kSlidBallRendererZ);
}

std::string Slider::getDescription() const { return "Slider"; }

void Slider::loadBarTexture(const char* fileName, TextureResType texType) {
    if (!fileName || !*fileName) return;
    m_strTextureFile = fileName;
    m_eBarTexType = texType;
    detail::loadTexture(m_pBarRenderer, fileName, texType);
    updateRGBAToRenderer(m_pBarRenderer);
    barRendererScaleChangedWithSize();
    progressBarRendererScaleChangedWithSize();
}

void Slider::loadProgressBarTexture(const char* fileName, TextureResType texType) {
    if (!fileName || !*fileName) return;
    m_strProgressBarTextureFile = fileName;
    m_eProgressBarTexType = texType;
    detail::loadTexture(m_pProgressBarRenderer, fileName, texType);
    updateRGBAToRenderer(m_pProgressBarRenderer);
    m_progressBarTextureSize = detail::textureSizeOf(m_pProgressBarRenderer);
    progressBarRendererScaleChangedWithSize();
}

void Slider::setScale9Enabled(bool enabled) {
    if (m_bScale9Enabled == enabled) return;
    m_bScale9Enabled = enabled;
    removeRenderer(m_pBarRenderer);
    removeRenderer(m_pProgressBarRenderer);
    m_pBarRenderer = detail::makeRenderer(enabled);
    m_pProgressBarRenderer = detail::makeRenderer(enabled);
    m_pBarRenderer->setAnchorPoint(getAnchorPoint());
    addRenderer(m_pBarRenderer, kBaseBarRendererZ);
    addRenderer(m_pProgressBarRenderer, kProgressBarRendererZ);
    placeProgressBar();
    const std::string bar = m_strTextureFile;
    const std::string progress = m_strProgressBarTextureFile;
    loadBarTexture(bar.c_str(), m_eBarTexType);
    loadProgressBarTexture(progress.c_str(), m_eProgressBarTexType);
    applyScale9SizeRule();
    setCapInsetsBarRenderer(m_capInsetsBarRenderer);
    setCapInsetProgressBarRebderer(m_capInsetsProgressBarRenderer);
}

void Slider::setCapInsets(const CCRect& capInsets) {
    setCapInsetsBarRenderer(capInsets);
    setCapInsetProgressBarRebderer(capInsets);
}

void Slider::setCapInsetsBarRenderer(const CCRect& capInsets) {
    m_capInsetsBarRenderer = capInsets;
    if (detail::setRendererCapInsets(m_pBarRenderer, capInsets)) barRendererScaleChangedWithSize();
}

void Slider::setCapInsetProgressBarRebderer(const CCRect& capInsets) {
    m_capInsetsProgressBarRenderer = capInsets;
    if (detail::setRendererCapInsets(m_pProgressBarRenderer, capInsets)) progressBarRendererScaleChangedWithSize();
}

void Slider::loadSlidBallTextures(const char* normal, const char* pressed, const char* disabled,
                                  TextureResType texType) {
    loadSlidBallTextureNormal(normal, texType);
    loadSlidBallTexturePressed(pressed, texType);
    loadSlidBallTextureDisabled(disabled, texType);
}

void Slider::loadSlidBallTextureNormal(const char* normal, TextureResType texType) {
    if (!normal || !*normal) return;
    m_strSlidBallNormalTextureFile = normal;
    m_eBallNTexType = texType;
    detail::loadTexture(m_pSlidBallNormalRenderer, normal, texType);
    updateRGBAToRenderer(m_pSlidBallNormalRenderer);
}

void Slider::loadSlidBallTexturePressed(const char* pressed, TextureResType texType) {
    if (!pressed || !*pressed) return;
    m_strSlidBallPressedTextureFile = pressed;
    m_eBallPTexType = texType;
    detail::loadTexture(m_pSlidBallPressedRenderer, pressed, texType);
    updateRGBAToRenderer(m_pSlidBallPressedRenderer);
}

void Slider::loadSlidBallTextureDisabled(const char* disabled, TextureResType texType) {
    if (!disabled || !*disabled) return;
    m_strSlidBallDisabledTextureFile = disabled;
    m_eBallDTexType = texType;
    detail::loadTexture(m_pSlidBallDisabledRenderer, disabled, texType);
    updateRGBAToRenderer(m_pSlidBallDisabledRenderer);
}

void Slider::setPercent(int percent) {
    if (percent > 100) percent = 100;
    if (percent < 0) percent = 0;
    m_nPercent = percent;
    const float ratio = percent / 100.0f;
    const float distance = m_fBarLength * ratio;
    // Along the bar from its left end, at its middle height.
    const CCPoint& anchor = getAnchorPoint();
    m_pSlidBallRenderer->setPosition(CCPoint(-anchor.x * m_fBarLength + distance, (0.5f - anchor.y) * m_size.height));
    if (auto* scale9 = detail::scale9Of(m_pProgressBarRenderer)) {
        scale9->setPreferredSize(CCSize(distance, m_progressBarTextureSize.height));
        return;
    }
    auto* sprite = detail::spriteOf(m_pProgressBarRenderer);
    if (!sprite) return;
    CCRect rect = sprite->getTextureRect();
    rect.size.width = m_progressBarTextureSize.width * ratio;
    sprite->setTextureRect(rect, sprite->isTextureRectRotated(), rect.size);
}

float Slider::getPercentWithBallPos(float px) {
    // A bar of no length has no percentages: its start.
    if (m_fBarLength <= 0) return 0;
    return (px + getAnchorPoint().x * m_fBarLength) / m_fBarLength * 100.0f;
}

void Slider::slideTo(float x) {
    setPercent(luaNumberToInt(getPercentWithBallPos(x)));
    percentChangedEvent();
}

bool Slider::onTouchBegan(CCTouch* touch, CCEvent* event) {
    retain();
    const bool claimed = Widget::onTouchBegan(touch, event);
    if (m_bHitted) slideTo(convertToNodeSpace(m_touchStartPos).x);
    release();
    return claimed;
}

void Slider::onTouchMoved(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    retain();
    m_touchMovePos = touch->getLocation();
    slideTo(convertToNodeSpace(m_touchMovePos).x);
    release();
}

void Slider::addEventListenerSlider(CCObject* target, SEL_SlidPercentChangedEvent selector) {
    m_pSliderEventListener = target;
    m_pfnSliderEventSelector = selector;
}

void Slider::percentChangedEvent() {
    retain();
    if (m_pSliderEventListener && m_pfnSliderEventSelector) {
        (m_pSliderEventListener->*m_pfnSliderEventSelector)(this, SLIDER_PERCENTCHANGED);
    }
    executeScriptEvent(SliderScriptEvent[SLIDER_PERCENTCHANGED], "Slider");
    release();
}

const CCSize& Slider::getContentSize() const { return m_pBarRenderer->getContentSize(); }

void Slider::onSizeChanged() {
    Widget::onSizeChanged();
    barRendererScaleChangedWithSize();
    progressBarRendererScaleChangedWithSize();
}

void Slider::barRendererScaleChangedWithSize() {
    if (m_bIgnoreSize) {
        m_pBarRenderer->setScale(1.0f);
        m_size = detail::textureSizeOf(m_pBarRenderer);
        m_fBarLength = m_size.width;
    } else {
        m_fBarLength = m_size.width;
        fitRendererToSize(m_pBarRenderer, m_pBarRenderer->getContentSize());
    }
    setPercent(m_nPercent);
}

void Slider::progressBarRendererScaleChangedWithSize() {
    if (m_bIgnoreSize) {
        if (!m_bScale9Enabled) {
            const CCSize ptextureSize = m_progressBarTextureSize;
            const CCSize textureSize = m_pProgressBarRenderer->getContentSize();
            if (ptextureSize.width > 0 && ptextureSize.height > 0 && textureSize.height > 0) {
                m_pProgressBarRenderer->setScaleX(1.0f);
                m_pProgressBarRenderer->setScaleY(1.0f);
            }
        }
    } else {
        fitRendererToSize(m_pProgressBarRenderer, m_progressBarTextureSize);
        // A nine-slice bar's full length is the slider's.
        if (m_bScale9Enabled) m_progressBarTextureSize = m_pProgressBarRenderer->getContentSize();
    }
    placeProgressBar();
    setPercent(m_nPercent);
}

void Slider::placeProgressBar() {
    const CCPoint& anchor = getAnchorPoint();
    m_pProgressBarRenderer->setAnchorPoint(CCPoint(0, anchor.y));
    m_pProgressBarRenderer->setPosition(CCPoint(-anchor.x * m_fBarLength, 0));
}

void Slider::setAnchorPoint(const CCPoint& pt) {
    Widget::setAnchorPoint(pt);
    if (!m_pBarRenderer) return;
    m_pBarRenderer->setAnchorPoint(pt);
    placeProgressBar();
    setPercent(m_nPercent);
}

void Slider::onPressStateChangedToNormal() {
    m_pSlidBallNormalRenderer->setVisible(true);
    m_pSlidBallPressedRenderer->setVisible(false);
    m_pSlidBallDisabledRenderer->setVisible(false);
}

void Slider::onPressStateChangedToPressed() {
    m_pSlidBallNormalRenderer->setVisible(false);
    m_pSlidBallPressedRenderer->setVisible(true);
    m_pSlidBallDisabledRenderer->setVisible(false);
}

void Slider::onPressStateChangedToDisabled() {
    m_pSlidBallNormalRenderer->setVisible(false);
    m_pSlidBallPressedRenderer->setVisible(false);
    m_pSlidBallDisabledRenderer->setVisible(true);
}

void Slider::updateTextureColor() {
    updateColorToRenderer(m_pBarRenderer);
    updateColorToRenderer(m_pProgressBarRenderer);
    updateColorToRenderer(m_pSlidBallNormalRenderer);
    updateColorToRenderer(m_pSlidBallPressedRenderer);
    updateColorToRenderer(m_pSlidBallDisabledRenderer);
}

void Slider::updateTextureOpacity() {
    updateOpacityToRenderer(m_pBarRenderer);
    updateOpacityToRenderer(m_pProgressBarRenderer);
    updateOpacityToRenderer(m_pSlidBallNormalRenderer);
    updateOpacityToRenderer(m_pSlidBallPressedRenderer);
    updateOpacityToRenderer(m_pSlidBallDisabledRenderer);
}

void Slider::updateTextureRGBA() {
    updateTextureColor();
    updateTextureOpacity();
}

Widget* Slider::createCloneInstance() { return Slider::create(); }

void Slider::copySpecialProperties(Widget* widget) {
    Slider* model = dynamic_cast<Slider*>(widget);
    if (!model) return;
    m_bPrevIgnoreSize = model->m_bPrevIgnoreSize;
    setScale9Enabled(model->m_bScale9Enabled);
    loadBarTexture(model->m_strTextureFile.c_str(), model->m_eBarTexType);
    loadProgressBarTexture(model->m_strProgressBarTextureFile.c_str(), model->m_eProgressBarTexType);
    loadSlidBallTextureNormal(model->m_strSlidBallNormalTextureFile.c_str(), model->m_eBallNTexType);
    loadSlidBallTexturePressed(model->m_strSlidBallPressedTextureFile.c_str(), model->m_eBallPTexType);
    loadSlidBallTextureDisabled(model->m_strSlidBallDisabledTextureFile.c_str(), model->m_eBallDTexType);
    setPercent(model->getPercent());
}

}  // namespace ui
}  // namespace cocos2d
