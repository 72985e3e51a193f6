#include "engine/gui/CCScale9Sprite.h"

#include <algorithm>

#include "engine/CCSprite.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"

namespace cocos2d {
namespace extension {

namespace {

enum { kTopLeft, kTop, kTopRight, kLeft, kCentre, kRight, kBottomLeft, kBottom, kBottomRight };

template <class Init>
CCScale9Sprite* make(Init init) {
    auto* sprite = new CCScale9Sprite();
    return ccAutoreleased(sprite, sprite->init() && init(sprite));
}

GLubyte times(GLubyte a, GLubyte b) { return static_cast<GLubyte>(a * b / 255); }

}  // namespace

CCScale9Sprite::CCScale9Sprite() = default;

CCScale9Sprite::~CCScale9Sprite() { CC_SAFE_RELEASE(m_pTexture); }

CCScale9Sprite* CCScale9Sprite::create() {
    return make([](CCScale9Sprite*) { return true; });
}

CCScale9Sprite* CCScale9Sprite::create(const char* file, const CCRect& rect, const CCRect& capInsets) {
    return make([&](CCScale9Sprite* s) { return s->initWithFile(file, rect, capInsets); });
}

CCScale9Sprite* CCScale9Sprite::create(const char* file, const CCRect& rect) {
    return make([&](CCScale9Sprite* s) { return s->initWithFile(file, rect); });
}

CCScale9Sprite* CCScale9Sprite::create(const CCRect& capInsets, const char* file) {
    return make([&](CCScale9Sprite* s) { return s->initWithFile(capInsets, file); });
}

CCScale9Sprite* CCScale9Sprite::create(const char* file) {
    return make([&](CCScale9Sprite* s) { return s->initWithFile(file); });
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrame(CCSpriteFrame* spriteFrame, const CCRect& capInsets) {
    return make([&](CCScale9Sprite* s) { return s->initWithSpriteFrame(spriteFrame, capInsets); });
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrame(CCSpriteFrame* spriteFrame) {
    return make([&](CCScale9Sprite* s) { return s->initWithSpriteFrame(spriteFrame); });
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrameName(const char* name, const CCRect& capInsets) {
    return make([&](CCScale9Sprite* s) { return s->initWithSpriteFrameName(name, capInsets); });
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrameName(const char* name) {
    return make([&](CCScale9Sprite* s) { return s->initWithSpriteFrameName(name); });
}

bool CCScale9Sprite::init() {
    if (!CCNodeRGBA::init()) return false;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    return true;
}

bool CCScale9Sprite::initWithFile(const char* file, const CCRect& rect, const CCRect& capInsets) {
    if (!file || !*file) return false;
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
    if (!texture) return false;
    CCRect source = rect;
    if (source.equals(CCRectZero)) {
        const CCSize size = texture->getContentSize();
        source = CCRect(0, 0, size.width, size.height);
    }
    return initWithTexture(texture, source, false, capInsets);
}

bool CCScale9Sprite::initWithFile(const char* file, const CCRect& rect) { return initWithFile(file, rect, CCRectZero); }

bool CCScale9Sprite::initWithFile(const CCRect& capInsets, const char* file) {
    return initWithFile(file, CCRectZero, capInsets);
}

bool CCScale9Sprite::initWithFile(const char* file) { return initWithFile(file, CCRectZero, CCRectZero); }

bool CCScale9Sprite::initWithSpriteFrame(CCSpriteFrame* spriteFrame, const CCRect& capInsets) {
    if (!spriteFrame) return false;
    CCTexture2D* texture = spriteFrame->getTexture();
    if (!texture) return false;
    return initWithTexture(texture, spriteFrame->getRect(), spriteFrame->isRotated(), capInsets);
}

bool CCScale9Sprite::initWithSpriteFrame(CCSpriteFrame* spriteFrame) {
    return initWithSpriteFrame(spriteFrame, CCRectZero);
}

bool CCScale9Sprite::initWithSpriteFrameName(const char* name, const CCRect& capInsets) {
    if (!name || !*name) return false;
    return initWithSpriteFrame(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name), capInsets);
}

bool CCScale9Sprite::initWithSpriteFrameName(const char* name) { return initWithSpriteFrameName(name, CCRectZero); }

bool CCScale9Sprite::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated, const CCRect& capInsets) {
    if (!texture) return false;
    ccSetRetained(m_pTexture, texture);
    m_sourceRect = rect;
    m_bRotated = rotated;
    m_originalSize = rect.size;
    m_capInsets = capInsets;
    buildSlices();
    setContentSize(m_originalSize);
    return true;
}

CCScale9Sprite* CCScale9Sprite::resizableSpriteWithCapInsets(const CCRect& capInsets) {
    CCTexture2D* texture = m_pTexture;
    const CCRect rect = m_sourceRect;
    const bool rotated = m_bRotated;
    return make([&](CCScale9Sprite* s) { return s->initWithTexture(texture, rect, rotated, capInsets); });
}

void CCScale9Sprite::setSpriteFrame(CCSpriteFrame* spriteFrame) {
    if (!spriteFrame || !spriteFrame->getTexture()) return;
    const CCSize preferred = m_preferredSize;
    initWithTexture(spriteFrame->getTexture(), spriteFrame->getRect(), spriteFrame->isRotated(), m_capInsets);
    setPreferredSize(preferred);
}

void CCScale9Sprite::removeSlices() {
    for (CCSprite*& slice : m_slices) {
        if (slice) {
            removeChild(slice, true);
            slice = nullptr;
        }
    }
}

void CCScale9Sprite::buildSlices() {
    removeSlices();
    const float w = m_originalSize.width;
    const float h = m_originalSize.height;
    CCRect insets = m_capInsets;
    if (insets.equals(CCRectZero)) insets = CCRect(w / 3, h / 3, w / 3, h / 3);
    // Insets outside the image are cut to it.
    const float left = std::clamp(insets.origin.x, 0.0f, std::max(w, 0.0f));
    const float top = std::clamp(insets.origin.y, 0.0f, std::max(h, 0.0f));
    const float centreW = std::clamp(insets.size.width, 0.0f, std::max(w - left, 0.0f));
    const float centreH = std::clamp(insets.size.height, 0.0f, std::max(h - top, 0.0f));
    m_capInsetsInternal = CCRect(left, top, centreW, centreH);

    const float xs[4] = {0, left, left + centreW, std::max(w, left + centreW)};
    const float ys[4] = {0, top, top + centreH, std::max(h, top + centreH)};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const float sx = xs[column];
            const float sy = ys[row];
            const float sw = xs[column + 1] - sx;
            const float sh = ys[row + 1] - sy;
            // The slice's rectangle as the texture stores it: a rotated
            // source lies turned 90 degrees clockwise, its bottom edge along
            // the region's left column.
            CCRect rect = m_bRotated ? CCRect(m_sourceRect.origin.x + h - sy - sh, m_sourceRect.origin.y + sx, sw, sh)
                                     : CCRect(m_sourceRect.origin.x + sx, m_sourceRect.origin.y + sy, sw, sh);
            auto* slice = new CCSprite();
            slice->initWithTexture(m_pTexture, rect, m_bRotated);
            slice->setAnchorPoint(CCPointZero);
            if (m_bOpacityModifyRGB) slice->setOpacityModifyRGB(true);
            addChild(slice, 0);
            slice->release();
            m_slices[row * 3 + column] = slice;
        }
    }
    applyColourToSlices();
    m_bPositionsAreDirty = true;
}

void CCScale9Sprite::setContentSize(const CCSize& size) {
    CCNodeRGBA::setContentSize(size);
    m_preferredSize = size;
    m_bPositionsAreDirty = true;
}

void CCScale9Sprite::setPreferredSize(const CCSize& size) { setContentSize(size); }

void CCScale9Sprite::setCapInsets(const CCRect& capInsets) {
    m_capInsets = capInsets;
    if (!m_pTexture) return;
    const CCSize preferred = m_preferredSize;
    buildSlices();
    setPreferredSize(preferred);
}

void CCScale9Sprite::updateInsetsFromSides() {
    if (m_insetLeft == 0 && m_insetTop == 0 && m_insetRight == 0 && m_insetBottom == 0) {
        setCapInsets(CCRectZero);
    } else {
        setCapInsets(CCRect(m_insetLeft, m_insetTop, m_originalSize.width - m_insetLeft - m_insetRight,
                            m_originalSize.height - m_insetTop - m_insetBottom));
    }
}

void CCScale9Sprite::setInsetLeft(float value) {
    m_insetLeft = value;
    updateInsetsFromSides();
}

void CCScale9Sprite::setInsetTop(float value) {
    m_insetTop = value;
    updateInsetsFromSides();
}

void CCScale9Sprite::setInsetRight(float value) {
    m_insetRight = value;
    updateInsetsFromSides();
}

void CCScale9Sprite::setInsetBottom(float value) {
    m_insetBottom = value;
    updateInsetsFromSides();
}

void CCScale9Sprite::updatePositions() {
    m_bPositionsAreDirty = false;
    if (!isLoaded()) return;
    const float left = m_capInsetsInternal.origin.x;
    const float top = m_capInsetsInternal.origin.y;
    const float centreW = m_capInsetsInternal.size.width;
    const float centreH = m_capInsetsInternal.size.height;
    const float right = std::max(m_originalSize.width - left - centreW, 0.0f);
    const float bottom = std::max(m_originalSize.height - top - centreH, 0.0f);
    const float sizableW = std::max(m_preferredSize.width - left - right, 0.0f);
    const float sizableH = std::max(m_preferredSize.height - top - bottom, 0.0f);
    const float scaleX = centreW > 0 ? sizableW / centreW : 0;
    const float scaleY = centreH > 0 ? sizableH / centreH : 0;

    const float xs[3] = {0, left, left + sizableW};
    const float ys[3] = {bottom + sizableH, bottom, 0};  // rows from the top
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            CCSprite* slice = m_slices[row * 3 + column];
            slice->setPosition(CCPoint(xs[column], ys[row]));
            slice->setScaleX(column == 1 ? scaleX : 1);
            slice->setScaleY(row == 1 ? scaleY : 1);
        }
    }
}

void CCScale9Sprite::visit() {
    if (m_bPositionsAreDirty) updatePositions();
    CCNodeRGBA::visit();
}

void CCScale9Sprite::applyColourToSlices() {
    for (CCSprite* slice : m_slices) {
        if (!slice) continue;
        slice->setColor(_displayedColor);
        slice->setOpacity(_displayedOpacity);
    }
}

void CCScale9Sprite::setColor(const ccColor3B& color) { CCNodeRGBA::setColor(color); }

void CCScale9Sprite::updateDisplayedColor(const ccColor3B& parentColor) {
    // The slices take the displayed colour as theirs, so nothing cascades
    // into them twice.
    _displayedColor = ccc3(times(_realColor.r, parentColor.r), times(_realColor.g, parentColor.g),
                           times(_realColor.b, parentColor.b));
    applyColourToSlices();
}

void CCScale9Sprite::setOpacity(GLubyte opacity) { CCNodeRGBA::setOpacity(opacity); }

void CCScale9Sprite::updateDisplayedOpacity(GLubyte parentOpacity) {
    _displayedOpacity = times(_realOpacity, parentOpacity);
    applyColourToSlices();
}

void CCScale9Sprite::setOpacityModifyRGB(bool value) {
    m_bOpacityModifyRGB = value;
    for (CCSprite* slice : m_slices) {
        if (slice) slice->setOpacityModifyRGB(value);
    }
}

}  // namespace extension
}  // namespace cocos2d
