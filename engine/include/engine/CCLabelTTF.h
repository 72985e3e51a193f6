// A label in a system or bundle font: a sprite whose texture is its text,
// drawn by the text engine in premultiplied RGBA with an optional stroke and
// shadow. Sizes, dimensions and offsets are points; the texture has the
// director's content scale factor more pixels.
//
// The text lies in the dimensions (0 on a side: the text's own extent),
// wrapped at their width and aligned both ways; the content size is the
// texture's: the dimensions, plus the room the stroke and the shadow take.
// An unknown font name draws in the default face; a text that is not valid
// UTF-8 shows up to its first invalid sequence; an empty text has no texture
// and a 0 x 0 content size. No side grows beyond GL_MAX_TEXTURE_SIZE pixels:
// the text shows as far as it fits, from the top left.
//
// Every setter redraws the texture when its value changed. The shadow,
// stroke and fill setters take a flag: false only stores the setting, and
// the next redraw (a later call with true, or any other setter) shows it.
#pragma once

#include <string>

#include "engine/CCProtocols.h"
#include "engine/CCSprite.h"
#include "engine/ccTypes.h"
#include "engine/label_effects.h"

namespace cocos2d {

class CCLabelTTF : public CCSprite, public CCLabelProtocol {
public:
    CCLabelTTF();
    ~CCLabelTTF() override;

    // An empty text in "Helvetica" 12, centred, top.
    static CCLabelTTF* create();
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize);
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                              CCTextAlignment hAlignment);
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                              CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);
    static CCLabelTTF* createWithFontDefinition(const char* string, ccFontDefinition& textDefinition);

    bool init() override;
    bool initWithString(const char* string, const char* fontName, float fontSize);
    bool initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                        CCTextAlignment hAlignment);
    bool initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                        CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);
    bool initWithStringAndTextDefinition(const char* string, ccFontDefinition& textDefinition);

    // Every setting at once (points); null changes nothing.
    void setTextDefinition(ccFontDefinition* theDefinition);
    // A copy of the settings, in points (the font size truncated).
    ccFontDefinition getTextDefinition();

    // A black shadow at the offset (points, y up) with the opacity (0-1)
    // and the blur (points, about two standard deviations).
    void enableShadow(const CCSize& shadowOffset, float shadowOpacity, float shadowBlur, bool mustUpdateTexture = true);
    void disableShadow(bool mustUpdateTexture = true);
    // An outline of the width (points) around the glyphs.
    void enableStroke(const ccColor3B& strokeColor, float strokeSize, bool mustUpdateTexture = true);
    void disableStroke(bool mustUpdateTexture = true);
    // The text's own colour (the node colour tints it further).
    void setFontFillColor(const ccColor3B& tintColor, bool mustUpdateTexture = true);

    // Null leaves the label without a texture (a sprite would take its
    // white one): it draws nothing.
    void setTexture(CCTexture2D* texture) override;

    // ---- CCLabelProtocol ----
    // Null is the empty text.
    void setString(const char* label) override;
    const char* getString() override { return m_string.c_str(); }

    CCTextAlignment getHorizontalAlignment() { return m_hAlignment; }
    void setHorizontalAlignment(CCTextAlignment alignment);
    CCVerticalTextAlignment getVerticalAlignment() { return m_vAlignment; }
    void setVerticalAlignment(CCVerticalTextAlignment verticalAlignment);
    CCSize getDimensions() { return m_tDimensions; }
    void setDimensions(const CCSize& dim);
    float getFontSize() { return m_fFontSize; }
    void setFontSize(float fontSize);
    const char* getFontName() { return m_pFontName.c_str(); }
    // Null is the default face's name "".
    void setFontName(const char* fontName);

protected:
    // Draws the text into a new texture (or drops the texture for an empty
    // text) and takes its size as the content size.
    bool updateTexture();
    // The settings, in pixels when adjusted for the content scale factor.
    ccFontDefinition _prepareTextDefinition(bool adjustForResolution = false);
    void _updateWithTextDefinition(const ccFontDefinition& textDefinition, bool mustUpdateTexture = true);

    CCSize m_tDimensions;
    CCTextAlignment m_hAlignment = kCCTextAlignmentCenter;
    CCVerticalTextAlignment m_vAlignment = kCCVerticalTextAlignmentTop;
    std::string m_pFontName;
    float m_fFontSize = 0;
    std::string m_string;

    LabelEffects m_effects;
};

}  // namespace cocos2d
