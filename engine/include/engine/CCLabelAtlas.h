// A label drawn from a character map: an image of equal cells, row by row,
// the first cell showing startCharMap and each next cell the next character
// code. Each character of the text is one cell, side by side from the left;
// a character the map does not hold leaves its cell empty. Cell sizes are
// points. The content size is the text's length times the cell width by
// the cell height.
#pragma once

#include <string>

#include "engine/CCAtlasNode.h"
#include "engine/CCProtocols.h"
#include "engine/ccTypes.h"

namespace cocos2d {

class CCTexture2D;

class CCLabelAtlas : public CCAtlasNode, public CCLabelProtocol {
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

    // Writes a quad for each character (setString does).
    void updateAtlasValues() override;

protected:
    std::string m_sString;
    unsigned int m_uMapStartChar = 0;
};

}  // namespace cocos2d
