#include "engine/CCLabelTTF.h"

#include "engine/CCDirector.h"
#include "engine/CCTexture2D.h"
#include "engine/ccMacros.h"
#include "engine/ccNumber.h"

namespace cocos2d {

CCLabelTTF::CCLabelTTF() = default;

CCLabelTTF::~CCLabelTTF() = default;

CCLabelTTF* CCLabelTTF::create() {
    auto* label = new CCLabelTTF();
    return ccAutoreleased(label, label->init());
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize) {
    return create(string, fontName, fontSize, CCSizeZero, kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                               CCTextAlignment hAlignment) {
    return create(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                               CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment) {
    auto* label = new CCLabelTTF();
    return ccAutoreleased(label, label->initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment));
}

CCLabelTTF* CCLabelTTF::createWithFontDefinition(const char* string, ccFontDefinition& textDefinition) {
    auto* label = new CCLabelTTF();
    return ccAutoreleased(label, label->initWithStringAndTextDefinition(string, textDefinition));
}

bool CCLabelTTF::init() { return initWithString("", "Helvetica", 12); }

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize) {
    return initWithString(string, fontName, fontSize, CCSizeZero, kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                                CCTextAlignment hAlignment) {
    return initWithString(string, fontName, fontSize, dimensions, hAlignment, kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                                CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment) {
    if (!CCSprite::init()) {
        return false;
    }
    m_tDimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    m_pFontName = fontName ? fontName : "";
    m_fFontSize = fontSize;
    m_string = string ? string : "";
    updateTexture();
    return true;
}

bool CCLabelTTF::initWithStringAndTextDefinition(const char* string, ccFontDefinition& textDefinition) {
    if (!CCSprite::init()) {
        return false;
    }
    _updateWithTextDefinition(textDefinition, false);
    m_string = string ? string : "";
    updateTexture();
    return true;
}

// ---- settings ----

void CCLabelTTF::setString(const char* label) {
    const char* text = label ? label : "";
    if (m_string != text) {
        m_string = text;
        updateTexture();
    }
}

void CCLabelTTF::setHorizontalAlignment(CCTextAlignment alignment) {
    if (alignment != m_hAlignment) {
        m_hAlignment = alignment;
        updateTexture();
    }
}

void CCLabelTTF::setVerticalAlignment(CCVerticalTextAlignment verticalAlignment) {
    if (verticalAlignment != m_vAlignment) {
        m_vAlignment = verticalAlignment;
        updateTexture();
    }
}

void CCLabelTTF::setDimensions(const CCSize& dim) {
    if (!dim.equals(m_tDimensions)) {
        m_tDimensions = dim;
        updateTexture();
    }
}

void CCLabelTTF::setFontSize(float fontSize) {
    if (fontSize != m_fFontSize) {
        m_fFontSize = fontSize;
        updateTexture();
    }
}

void CCLabelTTF::setFontName(const char* fontName) {
    const char* name = fontName ? fontName : "";
    if (m_pFontName != name) {
        m_pFontName = name;
        updateTexture();
    }
}

void CCLabelTTF::enableShadow(const CCSize& shadowOffset, float shadowOpacity, float shadowBlur,
                              bool mustUpdateTexture) {
    if (m_effects.enableShadow(shadowOffset, shadowOpacity, shadowBlur, mustUpdateTexture)) updateTexture();
}

void CCLabelTTF::disableShadow(bool mustUpdateTexture) {
    if (m_effects.disableShadow(mustUpdateTexture)) updateTexture();
}

void CCLabelTTF::enableStroke(const ccColor3B& strokeColor, float strokeSize, bool mustUpdateTexture) {
    if (m_effects.enableStroke(strokeColor, strokeSize, mustUpdateTexture)) updateTexture();
}

void CCLabelTTF::disableStroke(bool mustUpdateTexture) {
    if (m_effects.disableStroke(mustUpdateTexture)) updateTexture();
}

void CCLabelTTF::setFontFillColor(const ccColor3B& tintColor, bool mustUpdateTexture) {
    if (m_effects.setFillColor(tintColor, mustUpdateTexture)) updateTexture();
}

// ---- definitions ----

void CCLabelTTF::setTextDefinition(ccFontDefinition* theDefinition) {
    if (theDefinition) {
        _updateWithTextDefinition(*theDefinition, true);
    }
}

ccFontDefinition CCLabelTTF::getTextDefinition() { return _prepareTextDefinition(false); }

ccFontDefinition CCLabelTTF::_prepareTextDefinition(bool adjustForResolution) {
    const float scale = adjustForResolution ? CC_CONTENT_SCALE_FACTOR() : 1.0f;
    ccFontDefinition definition;
    definition.m_fontName = m_pFontName;
    definition.m_fontSize = luaNumberToInt(static_cast<double>(m_fFontSize) * scale);
    definition.m_alignment = m_hAlignment;
    definition.m_vertAlignment = m_vAlignment;
    definition.m_dimensions = m_tDimensions * scale;
    definition.m_fontFillColor = m_effects.fillColor();
    definition.m_shadow = m_effects.shadow();
    definition.m_shadow.m_shadowOffset = definition.m_shadow.m_shadowOffset * scale;
    definition.m_shadow.m_shadowBlur *= scale;
    definition.m_stroke = m_effects.stroke();
    definition.m_stroke.m_strokeSize *= scale;
    return definition;
}

void CCLabelTTF::_updateWithTextDefinition(const ccFontDefinition& textDefinition, bool mustUpdateTexture) {
    m_tDimensions = textDefinition.m_dimensions;
    m_hAlignment = textDefinition.m_alignment;
    m_vAlignment = textDefinition.m_vertAlignment;
    m_pFontName = textDefinition.m_fontName;
    m_fFontSize = static_cast<float>(textDefinition.m_fontSize);
    const ccFontShadow& shadow = textDefinition.m_shadow;
    if (shadow.m_shadowEnabled) {
        enableShadow(shadow.m_shadowOffset, shadow.m_shadowOpacity, shadow.m_shadowBlur, false);
    } else {
        disableShadow(false);
    }
    const ccFontStroke& stroke = textDefinition.m_stroke;
    if (stroke.m_strokeEnabled) {
        enableStroke(stroke.m_strokeColor, stroke.m_strokeSize, false);
    } else {
        disableStroke(false);
    }
    setFontFillColor(textDefinition.m_fontFillColor, false);
    if (mustUpdateTexture) {
        updateTexture();
    }
}

// ---- texture ----

void CCLabelTTF::setTexture(CCTexture2D* texture) {
    if (texture) {
        CCSprite::setTexture(texture);
    } else {
        CC_SAFE_RELEASE_NULL(m_pobTexture);
    }
}

bool CCLabelTTF::updateTexture() {
    m_effects.drawn();
    CCTexture2D* texture = nullptr;
    if (!m_string.empty()) {
        texture = new CCTexture2D();
        ccFontDefinition definition = _prepareTextDefinition(true);
        if (!texture->initWithString(m_string.c_str(), &definition)) {
            texture->release();
            texture = nullptr;
        }
    }
    if (!texture) {
        setTexture(nullptr);
        setTextureRect(CCRectZero);
        return false;
    }
    setTexture(texture);
    texture->release();
    const CCSize size = texture->getContentSize();
    setTextureRect(CCRect(0, 0, size.width, size.height));
    return true;
}

}  // namespace cocos2d
