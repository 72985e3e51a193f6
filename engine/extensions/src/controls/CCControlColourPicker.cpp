#include "engine/extensions/CCControlColourPicker.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/CCSprite.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTouch.h"

namespace cocos2d {
namespace extension {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSliderSide = 9;

struct Rgb {
    float r, g, b;
};

// h in degrees, s and v 0..1.
Rgb rgbFromHsv(float h, float s, float v) {
    h = std::fmod(h, 360.0f);
    if (h < 0) h += 360.0f;
    const float c = v * s;
    const float x = c * (1 - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1));
    const float m = v - c;
    Rgb out{0, 0, 0};
    switch (static_cast<int>(h / 60.0f) % 6) {
        case 0: out = {c, x, 0}; break;
        case 1: out = {x, c, 0}; break;
        case 2: out = {0, c, x}; break;
        case 3: out = {0, x, c}; break;
        case 4: out = {x, 0, c}; break;
        default: out = {c, 0, x}; break;
    }
    return Rgb{out.r + m, out.g + m, out.b + m};
}

void hsvFromRgb(const Rgb& in, float& h, float& s, float& v) {
    const float maxc = std::max({in.r, in.g, in.b});
    const float minc = std::min({in.r, in.g, in.b});
    const float d = maxc - minc;
    v = maxc;
    s = maxc > 0 ? d / maxc : 0;
    if (d <= 0) {
        h = 0;
    } else if (maxc == in.r) {
        h = 60 * std::fmod((in.g - in.b) / d, 6.0f);
    } else if (maxc == in.g) {
        h = 60 * ((in.b - in.r) / d + 2);
    } else {
        h = 60 * ((in.r - in.g) / d + 4);
    }
    if (h < 0) h += 360;
}

// NaN gives 0.
GLubyte byte(float v) { return v > 0 ? static_cast<GLubyte>(std::lround(std::min(v, 1.0f) * 255)) : 0; }

// A sprite of side x side straight-alpha pixels, (x, y) from the bottom left.
CCSprite* spriteOf(int width, int height, const std::function<ccColor4B(int, int)>& pixel) {
    std::vector<GLubyte> data(static_cast<size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const ccColor4B c = pixel(x, height - 1 - y);
            GLubyte* p = &data[static_cast<size_t>((y * width + x) * 4)];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    auto* texture = new CCTexture2D();
    CCSprite* sprite = nullptr;
    if (texture->initWithData(data.data(), kCCTexture2DPixelFormat_RGBA8888, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), CCSize(static_cast<float>(width), static_cast<float>(height)))) {
        sprite = CCSprite::createWithTexture(texture);
    }
    texture->release();
    return sprite;
}

// A small ring that marks the picked place.
CCSprite* sliderSprite() {
    return spriteOf(kSliderSide, kSliderSide, [](int x, int y) {
        const float dx = static_cast<float>(x) - (kSliderSide - 1) / 2.0f;
        const float dy = static_cast<float>(y) - (kSliderSide - 1) / 2.0f;
        const float d = std::sqrt(dx * dx + dy * dy);
        return d <= 4.5f && d >= 2.5f ? ccColor4B{255, 255, 255, 255} : ccColor4B{0, 0, 0, 0};
    });
}

void joinTarget(CCNode* self, CCNode* target, const CCPoint& pos) {
    self->setPosition(pos);
    if (target) target->addChild(self);
}

}  // namespace

// ---- the hue ring --------------------------------------------------------------

CCControlHuePicker::~CCControlHuePicker() = default;

CCControlHuePicker* CCControlHuePicker::create(CCNode* target, CCPoint pos) {
    auto* picker = new CCControlHuePicker();
    return ccAutoreleased(picker, picker->initWithTargetAndPos(target, pos));
}

bool CCControlHuePicker::initWithTargetAndPos(CCNode* target, CCPoint pos) {
    if (!CCControl::init()) return false;
    setTouchEnabled(true);
    const int side = static_cast<int>(kOuterRadius * 2);
    m_background = spriteOf(side, side, [](int x, int y) {
        const float dx = static_cast<float>(x) + 0.5f - kOuterRadius;
        const float dy = static_cast<float>(y) + 0.5f - kOuterRadius;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d > kOuterRadius || d < kInnerRadius) return ccColor4B{0, 0, 0, 0};
        // Clockwise from twelve o'clock.
        float angle = std::atan2(dx, dy) * 180.0f / kPi;
        if (angle < 0) angle += 360;
        const Rgb c = rgbFromHsv(angle, 1, 1);
        return ccColor4B{byte(c.r), byte(c.g), byte(c.b), 255};
    });
    m_slider = sliderSprite();
    if (!m_background || !m_slider) return false;
    setContentSize(CCSize(static_cast<float>(side), static_cast<float>(side)));
    m_background->setAnchorPoint(CCPointZero);
    addChild(m_background);
    addChild(m_slider, 1);
    m_startPos = pos;
    joinTarget(this, target, pos);
    setHuePercentage(0);
    return true;
}

void CCControlHuePicker::setHue(float hueValue) {
    if (std::isnan(hueValue)) return;
    m_hue = std::min(std::max(hueValue, 0.0f), 360.0f);
    setHuePercentage(m_hue / 360.0f);
}

void CCControlHuePicker::setHuePercentage(float hueValueInPercent) {
    if (std::isnan(hueValueInPercent)) return;
    m_huePercentage = std::min(std::max(hueValueInPercent, 0.0f), 1.0f);
    m_hue = m_huePercentage * 360.0f;
    const float angle = m_huePercentage * 2 * kPi;
    const float r = (kOuterRadius + kInnerRadius) / 2;
    m_slider->setPosition(CCPoint(kOuterRadius + r * std::sin(angle), kOuterRadius + r * std::cos(angle)));
}

void CCControlHuePicker::setEnabled(bool enabled) {
    CCControl::setEnabled(enabled);
    if (m_slider) m_slider->setOpacity(enabled ? 255 : 128);
}

bool CCControlHuePicker::pick(CCTouch* touch, bool mustBeOnRing) {
    const CCPoint p = getTouchLocation(touch);
    const float dx = p.x - kOuterRadius;
    const float dy = p.y - kOuterRadius;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (mustBeOnRing && (d > kOuterRadius || d < kInnerRadius)) return false;
    if (d <= 0) return true;
    float angle = std::atan2(dx, dy);
    if (angle < 0) angle += 2 * kPi;
    setHuePercentage(angle / (2 * kPi));
    sendActionsForControlEvents(CCControlEventValueChanged);
    return true;
}

bool CCControlHuePicker::ccTouchBegan(CCTouch* touch, CCEvent*) {
    if (!isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    return pick(touch, true);
}

void CCControlHuePicker::ccTouchMoved(CCTouch* touch, CCEvent*) { pick(touch, false); }

// ---- the saturation-brightness square ------------------------------------------

CCControlSaturationBrightnessPicker::~CCControlSaturationBrightnessPicker() = default;

CCControlSaturationBrightnessPicker* CCControlSaturationBrightnessPicker::create(CCNode* target, CCPoint pos) {
    auto* picker = new CCControlSaturationBrightnessPicker();
    return ccAutoreleased(picker, picker->initWithTargetAndPos(target, pos));
}

bool CCControlSaturationBrightnessPicker::initWithTargetAndPos(CCNode* target, CCPoint pos) {
    if (!CCControl::init()) return false;
    setTouchEnabled(true);
    const int side = static_cast<int>(kSide);
    // The hue tints the white background; white fades out to the right
    // (saturation) and black fades out upward (brightness) over it.
    m_background = spriteOf(side, side, [](int, int) { return ccColor4B{255, 255, 255, 255}; });
    m_overlay = spriteOf(side, side, [side](int x, int) {
        return ccColor4B{255, 255, 255, byte(1 - (static_cast<float>(x) + 0.5f) / static_cast<float>(side))};
    });
    m_shadow = spriteOf(side, side, [side](int, int y) {
        return ccColor4B{0, 0, 0, byte(1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(side))};
    });
    m_slider = sliderSprite();
    if (!m_background || !m_overlay || !m_shadow || !m_slider) return false;
    setContentSize(CCSize(kSide, kSide));
    for (CCSprite* layer : {m_background, m_overlay, m_shadow}) {
        layer->setAnchorPoint(CCPointZero);
        addChild(layer);
    }
    addChild(m_slider, 1);
    m_startPos = pos;
    joinTarget(this, target, pos);
    updateWithHSV(0, 0, 1);
    return true;
}

void CCControlSaturationBrightnessPicker::updateWithHSV(float hue, float saturation, float brightness) {
    if (std::isnan(hue) || std::isnan(saturation) || std::isnan(brightness)) return;
    const Rgb c = rgbFromHsv(hue, 1, 1);
    m_background->setColor(ccColor3B{byte(c.r), byte(c.g), byte(c.b)});
    m_saturation = std::min(std::max(saturation, 0.0f), 1.0f);
    m_brightness = std::min(std::max(brightness, 0.0f), 1.0f);
    placeSlider();
}

void CCControlSaturationBrightnessPicker::placeSlider() {
    m_slider->setPosition(CCPoint(m_saturation * kSide, m_brightness * kSide));
}

void CCControlSaturationBrightnessPicker::setEnabled(bool enabled) {
    CCControl::setEnabled(enabled);
    if (m_slider) m_slider->setOpacity(enabled ? 255 : 128);
}

void CCControlSaturationBrightnessPicker::pick(CCTouch* touch) {
    const CCPoint p = getTouchLocation(touch);
    m_saturation = std::min(std::max(p.x / kSide, 0.0f), 1.0f);
    m_brightness = std::min(std::max(p.y / kSide, 0.0f), 1.0f);
    placeSlider();
    sendActionsForControlEvents(CCControlEventValueChanged);
}

bool CCControlSaturationBrightnessPicker::ccTouchBegan(CCTouch* touch, CCEvent*) {
    if (!isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    const CCPoint p = getTouchLocation(touch);
    if (p.x < 0 || p.y < 0 || p.x > kSide || p.y > kSide) return false;
    pick(touch);
    return true;
}

void CCControlSaturationBrightnessPicker::ccTouchMoved(CCTouch* touch, CCEvent*) { pick(touch); }

// ---- the picker ------------------------------------------------------------------

CCControlColourPicker::CCControlColourPicker() = default;

CCControlColourPicker::~CCControlColourPicker() = default;

CCControlColourPicker* CCControlColourPicker::create() {
    auto* picker = new CCControlColourPicker();
    return ccAutoreleased(picker, picker->init());
}

bool CCControlColourPicker::init() {
    if (!CCControl::init()) return false;
    setTouchEnabled(true);
    const float side = CCControlHuePicker::kOuterRadius * 2;
    setContentSize(CCSize(side, side));
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    ignoreAnchorPointForPosition(false);
    m_background = spriteOf(static_cast<int>(side), static_cast<int>(side),
                            [](int, int) { return ccColor4B{0, 0, 0, 0}; });
    if (!m_background) return false;
    m_background->setAnchorPoint(CCPointZero);
    addChild(m_background);
    m_huePicker = CCControlHuePicker::create(this, CCPointZero);
    const float inset = (side - CCControlSaturationBrightnessPicker::kSide) / 2;
    m_colourPicker = CCControlSaturationBrightnessPicker::create(this, CCPoint(inset, inset));
    if (!m_huePicker || !m_colourPicker) return false;
    m_huePicker->addTargetWithActionForControlEvents(
        this, cccontrol_selector(CCControlColourPicker::hueSliderValueChanged), CCControlEventValueChanged);
    m_colourPicker->addTargetWithActionForControlEvents(
        this, cccontrol_selector(CCControlColourPicker::colourSliderValueChanged), CCControlEventValueChanged);
    setColor(ccColor3B{255, 0, 0});
    return true;
}

void CCControlColourPicker::setColor(const ccColor3B& colorValue) {
    // Only the picker's own colour: its parts keep theirs.
    CCLayerRGBA::setColor(colorValue);
    float h = 0, s = 0, v = 0;
    hsvFromRgb(Rgb{colorValue.r / 255.0f, colorValue.g / 255.0f, colorValue.b / 255.0f}, h, s, v);
    m_hue = h;
    if (m_huePicker) m_huePicker->setHue(h);
    if (m_colourPicker) m_colourPicker->updateWithHSV(h, s, v);
}

void CCControlColourPicker::setEnabled(bool enabled) {
    CCControl::setEnabled(enabled);
    if (m_huePicker) m_huePicker->setEnabled(enabled);
    if (m_colourPicker) m_colourPicker->setEnabled(enabled);
}

void CCControlColourPicker::updateColourFromPickers() {
    const Rgb c = rgbFromHsv(m_hue, m_colourPicker->getSaturation(), m_colourPicker->getBrightness());
    CCLayerRGBA::setColor(ccColor3B{byte(c.r), byte(c.g), byte(c.b)});
    sendActionsForControlEvents(CCControlEventValueChanged);
}

void CCControlColourPicker::hueSliderValueChanged(CCObject*, CCControlEvent) {
    m_hue = m_huePicker->getHue();
    m_colourPicker->updateWithHSV(m_hue, m_colourPicker->getSaturation(), m_colourPicker->getBrightness());
    updateColourFromPickers();
}

void CCControlColourPicker::colourSliderValueChanged(CCObject*, CCControlEvent) { updateColourFromPickers(); }

}  // namespace extension
}  // namespace cocos2d
