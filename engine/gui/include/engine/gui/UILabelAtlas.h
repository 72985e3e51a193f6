// A text widget drawn from a character map (see CCLabelAtlas), stretched
// to the widget size unless it ignores it.
#pragma once

#include <string>

#include "engine/CCLabelAtlas.h"
#include "engine/gui/UIWidget.h"

namespace cocos2d {

class CCTexture2D;

namespace ui {

// The renderer: a character-map label that takes the widget's property.
class UICCLabelAtlas : public CCLabelAtlas {
public:
    static UICCLabelAtlas* create();

    // The map image (or texture), its cell size in points and the first
    // cell's character; false (the label unchanged) when the map cannot be
    // loaded.
    bool setProperty(const std::string& string, const std::string& charMapFile, unsigned int itemWidth,
                     unsigned int itemHeight, unsigned int startCharMap);
    bool setProperty(const std::string& string, CCTexture2D* texture, unsigned int itemWidth, unsigned int itemHeight,
                     unsigned int startCharMap);
};

class LabelAtlas : public Widget {
public:
    LabelAtlas();
    ~LabelAtlas() override;
    CREATE_FUNC(LabelAtlas)

    // The map image, its cell size in points and the character of its
    // first cell; a map that cannot be loaded leaves the label as it was.
    void setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setStringValue(const std::string& value);
    const char* getStringValue();

    void setAnchorPoint(const CCPoint& pt) override;
    const CCSize& getContentSize() const override;
    CCNode* getVirtualRenderer() override;
    std::string getDescription() const override;

protected:
    void initRenderer() override;
    void onSizeChanged() override;
    void updateTextureColor() override;
    void updateTextureOpacity() override;
    void updateTextureRGBA() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void labelAtlasScaleChangedWithSize();

    UICCLabelAtlas* m_pLabelAtlasRenderer = nullptr;
    std::string m_strStringValue;
    std::string m_strCharMapFileName;
    int m_nItemWidth = 0;
    int m_nItemHeight = 0;
    std::string m_strStartCharMap;
};

}  // namespace ui
}  // namespace cocos2d
