// A node drawn from cells of one image (items of itemWidth x itemHeight
// points, row by row from the top left) as the quads of its texture atlas,
// in one draw call, tinted by its colour and opacity. Subclasses (character
// map labels, TGA tile maps) write the quads in updateAtlasValues.
#pragma once

#include "engine/CCNode.h"
#include "engine/CCProtocols.h"
#include "engine/ccTypes.h"

namespace cocos2d {

class CCTexture2D;
class CCTextureAtlas;

class CCAtlasNode : public CCNodeRGBA, public CCTextureProtocol {
public:
    // Null when the image cannot be loaded or an item size is 0.
    static CCAtlasNode* create(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                               unsigned int itemsToRender);

    CCAtlasNode();
    ~CCAtlasNode() override;

    bool initWithTileFile(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                          unsigned int itemsToRender);
    bool initWithTexture(CCTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                         unsigned int itemsToRender);

    // Writes the quads (nothing here).
    virtual void updateAtlasValues() {}

    // Draws the first getQuadsToDraw() quads (at most the atlas's).
    void draw() override;

    CCTextureAtlas* getTextureAtlas() { return m_pTextureAtlas; }
    void setTextureAtlas(CCTextureAtlas* atlas);
    unsigned int getQuadsToDraw() const { return m_uQuadsToDraw; }
    void setQuadsToDraw(unsigned int quads) { m_uQuadsToDraw = quads; }

    // ---- CCTextureProtocol ----
    CCTexture2D* getTexture() override;
    // Premultiplied images blend with GL_ONE and take the opacity into the
    // colour.
    void setTexture(CCTexture2D* texture) override;
    void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }

    // ---- colour, written into every quad ----
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }

protected:
    // The displayed colour into every quad.
    void updateColor();

    unsigned int m_uItemsPerRow = 0;
    unsigned int m_uItemsPerColumn = 0;
    unsigned int m_uItemWidth = 0;  // points
    unsigned int m_uItemHeight = 0;
    CCTextureAtlas* m_pTextureAtlas = nullptr;
    bool m_bIsOpacityModifyRGB = false;
    ccBlendFunc m_tBlendFunc;
    unsigned int m_uQuadsToDraw = 0;
};

}  // namespace cocos2d
