// A label drawn from a bitmap font described in AngelCode's text format
// (.fnt, read through the decrypting reader; its page 0 image is found
// beside it): each character is a sprite of the label (tagged with its
// index in the text, counting every character of the text), drawn through
// the label's batch node in one call, so scripts can move, tint or animate
// single letters.
//
// A line's pen starts at 0; each glyph sits at the pen plus its offsets and
// the kerning between it and the previous character of the line, and the
// pen then moves by the advance and that kerning. Line i's top is
// (lines - 1 - i + 1) x lineHeight from the bottom. The content size is
// the longest line by lines x lineHeight; shorter lines are aligned within
// the longest one. With a width above 0, lines longer than the width break
// after their last space (or, with line breaks without spaces, before the
// character that passes it); the spaces at a break are not drawn. Lengths
// in the file are pixels, shown as points.
//
// Characters the font lacks are skipped (one console line per text).
// Descriptions are cached by full path until purgeCachedData.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/CCGeometry.h"
#include "engine/CCProtocols.h"
#include "engine/CCSpriteBatchNode.h"
#include "engine/ccTypes.h"

namespace cocos2d {

namespace detail {
struct BMFontData;
}

// A bitmap-font description as read (shared by the labels that use it).
class CCBMFontConfiguration : public CCObject {
public:
    // Null, with one console line, when the file cannot be read or parsed.
    static CCBMFontConfiguration* create(const char* fntFile);

    CCBMFontConfiguration();
    ~CCBMFontConfiguration() override;
    bool initWithFNTfile(const char* fntFile);

    // The page 0 image's full path.
    const char* getAtlasName() { return m_sAtlasName.c_str(); }
    void setAtlasName(const char* atlasName) { m_sAtlasName = atlasName ? atlasName : ""; }
    int getCommonHeight() const;
    const char* description();

    const detail::BMFontData& data() const { return *m_pData; }

private:
    std::unique_ptr<detail::BMFontData> m_pData;
    std::string m_sAtlasName;
    std::string m_sDescription;
};

// The cached description of the file (loaded on first use), or null.
CCBMFontConfiguration* FNTConfigLoadFile(const char* file);
// Forgets the cached descriptions (labels keep theirs).
void FNTConfigRemoveCache();

class CCLabelBMFont : public CCSpriteBatchNode, public CCLabelProtocol, public CCRGBAProtocol {
public:
    static CCLabelBMFont* create();
    // Null when the font or its image cannot be loaded.
    static CCLabelBMFont* create(const char* str, const char* fntFile, float width = 0,
                                 CCTextAlignment alignment = kCCTextAlignmentLeft, CCPoint imageOffset = CCPointZero);
    static void purgeCachedData();

    CCLabelBMFont();
    ~CCLabelBMFont() override;

    bool init() override;
    bool initWithString(const char* str, const char* fntFile, float width = 0,
                        CCTextAlignment alignment = kCCTextAlignmentLeft, CCPoint imageOffset = CCPointZero);

    // ---- text ----
    void setString(const char* newString) override;
    void setString(const char* newString, bool needUpdateLabel);
    const char* getString() override { return m_sInitialString.c_str(); }
    void setCString(const char* label) { setString(label); }
    // Lays the text out again (setString, the width, alignment and font do).
    void updateLabel();
    void createFontChars() { updateLabel(); }
    void setAlignment(CCTextAlignment alignment);
    CCTextAlignment getAlignment() const { return m_pAlignment; }
    void setWidth(float width);
    float getWidth() const { return m_fWidth; }
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    void setFntFile(const char* fntFile);
    const char* getFntFile() { return m_sFntFile.c_str(); }
    CCBMFontConfiguration* getConfiguration() const { return m_pConfiguration; }
    // Lines of the last layout.
    unsigned int getLineCount() const { return m_uLineCount; }

    // ---- CCRGBAProtocol: colour and opacity pass to the glyphs ----
    void setColor(const ccColor3B& color) override;
    const ccColor3B& getColor() override { return m_tRealColor; }
    const ccColor3B& getDisplayedColor() override { return m_tDisplayedColor; }
    GLubyte getDisplayedOpacity() override { return m_cDisplayedOpacity; }
    GLubyte getOpacity() override { return m_cRealOpacity; }
    void setOpacity(GLubyte opacity) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }
    bool isCascadeColorEnabled() override { return m_bCascadeColorEnabled; }
    void setCascadeColorEnabled(bool enabled) override { m_bCascadeColorEnabled = enabled; }
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeOpacityEnabled() override { return m_bCascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool enabled) override { m_bCascadeOpacityEnabled = enabled; }
    void updateDisplayedOpacity(GLubyte parentOpacity) override;

private:
    bool useFont(const char* fntFile);

    std::string m_sInitialString;
    std::string m_sFntFile;
    CCBMFontConfiguration* m_pConfiguration = nullptr;
    CCTextAlignment m_pAlignment = kCCTextAlignmentLeft;
    float m_fWidth = 0;
    bool m_bLineBreakWithoutSpaces = false;
    CCPoint m_tImageOffset;
    unsigned int m_uLineCount = 0;

    ccColor3B m_tRealColor{255, 255, 255};
    ccColor3B m_tDisplayedColor{255, 255, 255};
    GLubyte m_cRealOpacity = 255;
    GLubyte m_cDisplayedOpacity = 255;
    bool m_bIsOpacityModifyRGB = false;
    bool m_bCascadeColorEnabled = true;
    bool m_bCascadeOpacityEnabled = true;
};

}  // namespace cocos2d
