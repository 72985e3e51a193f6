// A label drawn from a character map: an image of equal cells, row by row,
// the first cell showing startCharMap and each next cell the next character
// code. Each character of the text is one cell, side by side from the left;
// a character the map does not hold leaves its cell empty. Cell sizes are
// points. The content size is the text's length times the cell width by
// the cell height.
#pragma once

#include <string>
#include <vector>

#include "engine/CCNode.h"
#include "engine/CCProtocols.h"
#include "engine/ccTypes.h"

namespace cocos2d {

class CCTexture2D;

class CCLabelAtlas : public CCNodeRGBA, public CCLabelProtocol, public CCTextureProtocol {
public:
    CCLabelAtlas();
    ~CCLabelAtlas() override;

    // Null when the map image cannot be loaded.
    static CCLabelAtlas* create(const char* string, const char* charMapFile, unsigned int itemWidth,
                                unsigned int itemHeight, unsigned int startCharMap);
    static CCLabelAtlas* create(const char* string, CCTexture2D* texture, unsigned int itemWidth,
                                unsigned int itemHeight, unsigned int startCharMap);
    bool initWithString(const char* string, const char* charMapFile, unsigned int itemWidth, unsigned int itemHeight,
                        unsigned int startCharMap);
    bool initWithString(const char* string, CCTexture2D* texture, unsigned int itemWidth, unsigned int itemHeight,
                        unsigned int startCharMap);

    // ---- CCLabelProtocol ----
    // Null is the empty text.
    void setString(const char* label) override;
    const char* getString() override { return m_sString.c_str(); }

    // ---- texture and blending ----
    CCTexture2D* getTexture() override { return m_pTexture; }
    void setTexture(CCTexture2D* texture) override;
    void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }

    void draw() override;
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }

protected:
    void updateAtlasValues();
    void updateColor();

    std::string m_sString;
    CCTexture2D* m_pTexture = nullptr;  // retained
    unsigned int m_uItemWidth = 0;      // points
    unsigned int m_uItemHeight = 0;
    unsigned int m_uMapStartChar = 0;
    ccBlendFunc m_tBlendFunc;
    bool m_bIsOpacityModifyRGB = false;
    std::vector<ccV3F_C4B_T2F_Quad> m_quads;
    std::vector<GLushort> m_indices;
};

}  // namespace cocos2d
