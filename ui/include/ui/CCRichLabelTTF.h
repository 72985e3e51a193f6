// A label of markup text (see CCImage_richlabel.h for the markup): a
// gradient sprite whose texture is the rendered text, with every line
// segment of every link a clickable colour block behind the text.
//
// Sizes, dimensions and offsets are points; the texture has the director's
// content scale factor more pixels. The node colour never tints the label
// (setColor does nothing); the gradient's setColor still sets its start
// colour. A font name that no font has renders nothing: the label then has
// no texture and a 0 x 0 content size, as an empty text has.
//
// Links: the link blocks are CCMenuItemColors in a child CCMenu (tag
// kCCRichLabelLinkMenuTag, z order -1), each item tagged
// kCCRichLabelLinkItemTag + the link's ordinal. Only a text change rebuilds
// them: the items of the new text start without callbacks, so scripts
// attach callbacks with setLinkTarget after every setString. Other setters
// keep the items and their callbacks and only move the menu with the text.
#pragma once

#include <string>

#include "engine/CCProtocols.h"
#include "engine/label_effects.h"
#include "ui/CCGradientSprite.h"
#include "ui/CCImage_richlabel.h"
#include "ui/CCMenuItemColor.h"

namespace cocos2d {

class CCCallFunc;
class CCRichLabelTTF;
class CCTexture2D_richlabel;

enum {
    kCCRichLabelLinkMenuTag = 0x70000,
    kCCRichLabelLinkItemTag = 0x80000,
};

// Keeps every segment of a link in the state of the segment that changed:
// the owner's link items with the sender's tag take the silent form of the
// change, so a link that wraps lights up as a whole.
class CCRichLabelTTFLinkStateSynchronizer : public CCObject, public CCMenuItemColorStateListener {
public:
    // The owner is not retained: it owns the synchroniser.
    explicit CCRichLabelTTFLinkStateSynchronizer(CCRichLabelTTF* owner) : m_owner(owner) {}

    void onMenuItemColorSelected(CCMenuItemColor* item) override;
    void onMenuItemColorDeselected(CCMenuItemColor* item) override;
    void onMenuItemColorFocused(CCMenuItemColor* item) override;
    void onMenuItemColorUnfocused(CCMenuItemColor* item) override;
    void onMenuItemColorEnabled(CCMenuItemColor* item) override;
    void onMenuItemColorDisabled(CCMenuItemColor* item) override;

private:
    CCRichLabelTTF* m_owner;
};

class CCRichLabelTTF : public CCGradientSprite, public CCLabelProtocol {
public:
    CCRichLabelTTF();
    ~CCRichLabelTTF() override;

    // An empty text in "Helvetica" 12, left, top.
    static CCRichLabelTTF* create();
    // Centred, top.
    static CCRichLabelTTF* create(const char* string, const char* fontName, float fontSize);
    // Top.
    static CCRichLabelTTF* create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                                  CCTextAlignment hAlignment);
    // An empty or null font name is "Helvetica". Null when the sprite
    // cannot initialise.
    static CCRichLabelTTF* create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                                  CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);

    bool init() override;
    // Left, top (unlike the three-argument create, which centres).
    bool initWithString(const char* string, const char* fontName, float fontSize);
    // Top.
    bool initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                        CCTextAlignment hAlignment);
    // A null font name is "Helvetica".
    bool initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                        CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);

    // ---- colour ----
    // Nothing: the node colour never tints the label.
    void setColor(const ccColor3B& color) override;
    void setColor(const ccColor4B& start, const ccColor4B& end, const CCPoint& v) override;

    // ---- CCLabelProtocol ----
    // Null is the empty text. A new text renders and rebuilds the links.
    void setString(const char* string) override;
    const char* getString() override { return m_string.c_str(); }

    // ---- settings: each stores a changed value, and renders when the text
    // is not empty ----
    CCTextAlignment getHorizontalAlignment() { return m_hAlignment; }
    void setHorizontalAlignment(CCTextAlignment alignment);
    CCVerticalTextAlignment getVerticalAlignment() { return m_vAlignment; }
    void setVerticalAlignment(CCVerticalTextAlignment verticalAlignment);
    // (0, 0) constrains nothing; a width wraps the text.
    CCSize getDimensions() { return m_tDimensions; }
    void setDimensions(const CCSize& dim);
    float getFontSize() { return m_fFontSize; }
    void setFontSize(float fontSize);
    const char* getFontName() { return m_pFontName.c_str(); }
    // Null is ignored.
    void setFontName(const char* fontName);

    // ---- effects: the flag false only stores the settings, and the next
    // render (a later call with true, or any other render) shows them ----
    // A shadow of the colour (AARRGGBB, read as a signed 32-bit number by
    // the scripts) at the offset, with the blur radius in pixels.
    void enableShadow(const CCSize& shadowOffset, int shadowColor, float shadowBlur, bool mustUpdateTexture = true);
    void disableShadow(bool mustUpdateTexture = true);
    void enableStroke(const ccColor3B& strokeColor, float strokeSize, bool mustUpdateTexture = true);
    void disableStroke(bool mustUpdateTexture = true);
    // The text's base colour (tags colour over it); also for an empty text.
    void setFontFillColor(const ccColor3B& tintColor, bool mustUpdateTexture = true);

    // ---- links ----
    // The items of the link with the ordinal (0 for the link closed first
    // in the text) take the callback, retained, in place of their previous
    // one; null clears it. Nothing without such items.
    void setLinkTarget(int index, CCCallFunc* callback);
    // The link items' selector: runs the sender's callback, if it has one.
    // The callback may change the text (and so drop the items) or release
    // the label: the label, the item and the callback live until it returns.
    void onLinkMenuItemClicked(CCObject* sender);

    // Null leaves the label without a texture: it draws nothing.
    void setTexture(CCTexture2D* texture) override;

protected:
    // Renders the text into a new texture (none for an empty text or a
    // failed render), takes its size, rebuilds the links when the text
    // changed and places the link menu.
    void updateTexture();
    // The settings, in pixels when adjusted for the content scale factor.
    ccRichFontDefinition _prepareTextDefinition(bool adjustForResolution = false);
    // Rebuilds the link menu when the text changed, then moves it with the
    // text.
    void updateLinks(const CCTexture2D_richlabel* texture);
    // The items of a link menu let go of their callbacks and the
    // synchroniser (and of the label, when it goes).
    void detachLinkItems(CCNode* menu, bool labelGoing);

    CCRichLabelTTFLinkStateSynchronizer* m_linkSynchronizer = nullptr;
    CCSize m_tDimensions;
    CCTextAlignment m_hAlignment = kCCTextAlignmentCenter;
    CCVerticalTextAlignment m_vAlignment = kCCVerticalTextAlignmentTop;
    std::string m_pFontName;
    float m_fFontSize = 0;
    std::string m_string;

    // The shadow's colour stands in for the plain label's opacity.
    LabelEffects m_effects;
    uint32_t m_shadowColor = 0xFF333333;
    bool m_linksDirty = true;
};

}  // namespace cocos2d
