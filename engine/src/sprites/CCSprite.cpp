#include "engine/CCSprite.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "engine/CCAnimation.h"
#include "engine/CCAnimationCache.h"
#include "engine/CCGLProgram.h"
#include "engine/CCImage.h"
#include "engine/CCShaderCache.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCSpriteBatchNode.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"

namespace cocos2d {

namespace {

// The white texture of sprites that have none.
CCTexture2D* whiteTexture() {
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    CCTexture2D* texture = cache->textureForKey(CC_2x2_WHITE_IMAGE_KEY);
    if (!texture) {
        unsigned char white[2 * 2 * 4];
        std::memset(white, 0xFF, sizeof white);
        CCImage* image = new CCImage();
        if (image->initWithImageData(white, sizeof white, CCImage::kFmtRawData, 2, 2, 8)) {
            texture = cache->addUIImage(image, CC_2x2_WHITE_IMAGE_KEY);
        }
        image->release();
    }
    return texture;
}

}  // namespace

CCSprite* CCSprite::create() {
    CCSprite* sprite = new CCSprite();
    return ccAutoreleased(sprite, sprite->init());
}

CCSprite* CCSprite::create(const char* pszFileName) {
    CCSprite* sprite = new CCSprite();
    return ccAutoreleased(sprite, sprite->initWithFile(pszFileName));
}

CCSprite* CCSprite::create(const char* pszFileName, const CCRect& rect) {
    CCSprite* sprite = new CCSprite();
    return ccAutoreleased(sprite, sprite->initWithFile(pszFileName, rect));
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* pTexture) {
    CCSprite* sprite = new CCSprite();
    return ccAutoreleased(sprite, sprite->initWithTexture(pTexture));
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* pTexture, const CCRect& rect) {
    CCSprite* sprite = new CCSprite();
    return ccAutoreleased(sprite, sprite->initWithTexture(pTexture, rect));
}

CCSprite* CCSprite::createWithSpriteFrame(CCSpriteFrame* pSpriteFrame) {
    CCSprite* sprite = new CCSprite();
    return ccAutoreleased(sprite, sprite->initWithSpriteFrame(pSpriteFrame));
}

CCSprite* CCSprite::createWithSpriteFrameName(const char* pszSpriteFrameName) {
    CCSprite* sprite = new CCSprite();
    return ccAutoreleased(sprite, sprite->initWithSpriteFrameName(pszSpriteFrameName));
}

CCSprite::CCSprite() : m_sBlendFunc{CC_BLEND_SRC, CC_BLEND_DST} { std::memset(&m_sQuad, 0, sizeof m_sQuad); }

CCSprite::~CCSprite() { CC_SAFE_RELEASE(m_pobTexture); }

bool CCSprite::init() { return initWithTexture(nullptr, CCRectZero); }

bool CCSprite::initWithTexture(CCTexture2D* pTexture) {
    if (!pTexture) return false;
    const CCSize size = pTexture->getContentSize();
    return initWithTexture(pTexture, CCRect(0, 0, size.width, size.height));
}

bool CCSprite::initWithTexture(CCTexture2D* pTexture, const CCRect& rect) {
    return initWithTexture(pTexture, rect, false);
}

bool CCSprite::initWithTexture(CCTexture2D* pTexture, const CCRect& rect, bool rotated) {
    if (!CCNodeRGBA::init()) return false;
    m_bDirty = false;
    m_bOpacityModifyRGB = true;
    m_sBlendFunc = ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST};
    m_bFlipX = m_bFlipY = false;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_obOffsetPosition = CCPointZero;
    std::memset(&m_sQuad, 0, sizeof m_sQuad);
    const ccColor4B white = ccc4(255, 255, 255, 255);
    m_sQuad.bl.colors = m_sQuad.br.colors = m_sQuad.tl.colors = m_sQuad.tr.colors = white;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    setTexture(pTexture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool CCSprite::initWithFile(const char* pszFilename) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(pszFilename);
    if (!texture) return false;
    const CCSize size = texture->getContentSize();
    return initWithTexture(texture, CCRect(0, 0, size.width, size.height));
}

bool CCSprite::initWithFile(const char* pszFilename, const CCRect& rect) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(pszFilename);
    return texture && initWithTexture(texture, rect);
}

bool CCSprite::initWithSpriteFrame(CCSpriteFrame* pSpriteFrame) {
    if (!pSpriteFrame) return false;
    CCTexture2D* texture = pSpriteFrame->getTexture();
    if (!texture) return false;
    if (!initWithTexture(texture, pSpriteFrame->getRect())) return false;
    setDisplayFrame(pSpriteFrame);
    return true;
}

bool CCSprite::initWithSpriteFrameName(const char* pszSpriteFrameName) {
    if (!pszSpriteFrameName) return false;
    return initWithSpriteFrame(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(pszSpriteFrameName));
}

// ---- texture rect ----

void CCSprite::setTextureRect(const CCRect& rect) { setTextureRect(rect, false, rect.size); }

void CCSprite::setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize) {
    m_bRectRotated = rotated;
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);

    CCPoint relativeOffset = m_obUnflippedOffsetPositionFromCenter;
    if (m_bFlipX) relativeOffset.x = -relativeOffset.x;
    if (m_bFlipY) relativeOffset.y = -relativeOffset.y;
    // The trimmed rectangle centred in the content, moved by the offset.
    m_obOffsetPosition.x = relativeOffset.x + (m_obContentSize.width - m_obRect.size.width) / 2;
    m_obOffsetPosition.y = relativeOffset.y + (m_obContentSize.height - m_obRect.size.height) / 2;

    const float x1 = m_obOffsetPosition.x;
    const float y1 = m_obOffsetPosition.y;
    const float x2 = x1 + m_obRect.size.width;
    const float y2 = y1 + m_obRect.size.height;
    m_sQuad.bl.vertices = vertex3(x1, y1, 0);
    m_sQuad.br.vertices = vertex3(x2, y1, 0);
    m_sQuad.tl.vertices = vertex3(x1, y2, 0);
    m_sQuad.tr.vertices = vertex3(x2, y2, 0);
}

void CCSprite::setVertexRect(const CCRect& rect) { m_obRect = rect; }

void CCSprite::setTextureCoords(const CCRect& rectInPoints) {
    if (!m_pobTexture) return;
    const CCRect rect = CC_RECT_POINTS_TO_PIXELS(rectInPoints);
    const float atlasWidth = static_cast<float>(m_pobTexture->getPixelsWide());
    const float atlasHeight = static_cast<float>(m_pobTexture->getPixelsHigh());
    if (m_bRectRotated) {
        // Stored turned clockwise: the sprite's left edge is the region's top.
        float left = rect.origin.x / atlasWidth;
        float right = (rect.origin.x + rect.size.height) / atlasWidth;
        float top = rect.origin.y / atlasHeight;
        float bottom = (rect.origin.y + rect.size.width) / atlasHeight;
        if (m_bFlipX) std::swap(top, bottom);
        if (m_bFlipY) std::swap(left, right);
        m_sQuad.bl.texCoords = tex2(left, top);
        m_sQuad.br.texCoords = tex2(left, bottom);
        m_sQuad.tl.texCoords = tex2(right, top);
        m_sQuad.tr.texCoords = tex2(right, bottom);
    } else {
        float left = rect.origin.x / atlasWidth;
        float right = (rect.origin.x + rect.size.width) / atlasWidth;
        float top = rect.origin.y / atlasHeight;
        float bottom = (rect.origin.y + rect.size.height) / atlasHeight;
        if (m_bFlipX) std::swap(left, right);
        if (m_bFlipY) std::swap(top, bottom);
        m_sQuad.bl.texCoords = tex2(left, bottom);
        m_sQuad.br.texCoords = tex2(right, bottom);
        m_sQuad.tl.texCoords = tex2(left, top);
        m_sQuad.tr.texCoords = tex2(right, top);
    }
}

// ---- drawing ----

void CCSprite::draw() {
    if (!checkInBounds()) return;
    CCGLProgram* program = getShaderProgram();
    if (!program) return;
    program->use();
    program->setUniformsForBuiltins();
    ccGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
    ccGLBindTexture2D(m_pobTexture ? m_pobTexture->getName() : 0);
    ccGLDrawQuad(m_sQuad);
}

// ---- batch node ----

void CCSprite::setBatchNode(CCSpriteBatchNode* batchNode) {
    m_pobBatchNode = batchNode;
    if (!m_pChildren) return;
    for (CCObject* object : m_pChildren->objects()) {
        if (auto* sprite = dynamic_cast<CCSprite*>(object)) sprite->setBatchNode(batchNode);
    }
}

void CCSprite::addChild(CCNode* child, int zOrder, int tag) {
    if (m_pobBatchNode && child && !m_pobBatchNode->accepts(child, "addChild")) return;
    CCNodeRGBA::addChild(child, zOrder, tag);
    if (m_pobBatchNode && child && child->getParent() == this) {
        static_cast<CCSprite*>(child)->setBatchNode(m_pobBatchNode);
    }
}

void CCSprite::removeChild(CCNode* child, bool cleanup) {
    if (m_pobBatchNode && child && child->getParent() == this) {
        if (auto* sprite = dynamic_cast<CCSprite*>(child)) sprite->setBatchNode(nullptr);
    }
    CCNodeRGBA::removeChild(child, cleanup);
}

void CCSprite::removeAllChildrenWithCleanup(bool cleanup) {
    if (m_pobBatchNode && m_pChildren) {
        for (CCObject* object : m_pChildren->objects()) {
            if (auto* sprite = dynamic_cast<CCSprite*>(object)) sprite->setBatchNode(nullptr);
        }
    }
    CCNodeRGBA::removeAllChildrenWithCleanup(cleanup);
}

// ---- flips ----

void CCSprite::setFlipX(bool bFlipX) {
    if (m_bFlipX != bFlipX) {
        m_bFlipX = bFlipX;
        setTextureRect(m_obRect, m_bRectRotated, m_obContentSize);
    }
}

void CCSprite::setFlipY(bool bFlipY) {
    if (m_bFlipY != bFlipY) {
        m_bFlipY = bFlipY;
        setTextureRect(m_obRect, m_bRectRotated, m_obContentSize);
    }
}

// ---- colour ----

void CCSprite::updateColor() {
    ccColor4B color4 = ccc4(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    if (m_bOpacityModifyRGB) {
        color4.r = static_cast<GLubyte>(color4.r * _displayedOpacity / 255.0f);
        color4.g = static_cast<GLubyte>(color4.g * _displayedOpacity / 255.0f);
        color4.b = static_cast<GLubyte>(color4.b * _displayedOpacity / 255.0f);
    }
    m_sQuad.bl.colors = m_sQuad.br.colors = m_sQuad.tl.colors = m_sQuad.tr.colors = color4;
}

void CCSprite::setOpacity(GLubyte opacity) {
    CCNodeRGBA::setOpacity(opacity);
    updateColor();
}

void CCSprite::setColor(const ccColor3B& color3) {
    CCNodeRGBA::setColor(color3);
    updateColor();
}

void CCSprite::setOpacityModifyRGB(bool modify) {
    if (m_bOpacityModifyRGB != modify) {
        m_bOpacityModifyRGB = modify;
        updateColor();
    }
}

void CCSprite::updateDisplayedColor(const ccColor3B& parentColor) {
    CCNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void CCSprite::updateDisplayedOpacity(GLubyte parentOpacity) {
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

// ---- frames ----

void CCSprite::setDisplayFrame(CCSpriteFrame* pNewFrame) {
    if (!pNewFrame) return;
    m_obUnflippedOffsetPositionFromCenter = pNewFrame->getOffset();
    CCTexture2D* newTexture = pNewFrame->getTexture();
    if (newTexture != m_pobTexture) setTexture(newTexture);
    m_bRectRotated = pNewFrame->isRotated();
    setTextureRect(pNewFrame->getRect(), m_bRectRotated, pNewFrame->getOriginalSize());
}

bool CCSprite::isFrameDisplayed(CCSpriteFrame* pFrame) {
    if (!pFrame) return false;
    CCTexture2D* texture = pFrame->getTexture();
    return pFrame->getRect().equals(m_obRect) && texture && m_pobTexture &&
           texture->getName() == m_pobTexture->getName() &&
           pFrame->getOffset().equals(m_obUnflippedOffsetPositionFromCenter);
}

CCSpriteFrame* CCSprite::displayFrame() {
    return CCSpriteFrame::createWithTexture(m_pobTexture, CC_RECT_POINTS_TO_PIXELS(m_obRect), m_bRectRotated,
                                            CC_POINT_POINTS_TO_PIXELS(m_obUnflippedOffsetPositionFromCenter),
                                            CC_SIZE_POINTS_TO_PIXELS(m_obContentSize));
}

void CCSprite::setDisplayFrameWithAnimationName(const char* animationName, int frameIndex) {
    if (!animationName) return;
    CCAnimation* animation = CCAnimationCache::sharedAnimationCache()->animationByName(animationName);
    if (!animation || frameIndex < 0) {
        CCLog("cocos2d: CCSprite: no frame %d of animation '%s'", frameIndex, animationName);
        return;
    }
    auto* frame =
        dynamic_cast<CCAnimationFrame*>(animation->getFrames()->objectAtIndex(static_cast<unsigned int>(frameIndex)));
    if (!frame) {
        CCLog("cocos2d: CCSprite: no frame %d of animation '%s'", frameIndex, animationName);
        return;
    }
    setDisplayFrame(frame->getSpriteFrame());
}

// ---- texture and blending ----

void CCSprite::updateBlendFunc() {
    if (!m_pobTexture || !m_pobTexture->hasPremultipliedAlpha()) {
        m_sBlendFunc = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
        setOpacityModifyRGB(false);
    } else {
        m_sBlendFunc = ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST};
        setOpacityModifyRGB(true);
    }
}

void CCSprite::setTexture(CCTexture2D* texture) {
    if (!texture) texture = whiteTexture();
    if (m_pobTexture != texture) {
        ccSetRetained(m_pobTexture, texture);
        updateBlendFunc();
    }
}

}  // namespace cocos2d
