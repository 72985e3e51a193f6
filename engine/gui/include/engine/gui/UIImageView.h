// A widget showing one image (a file or a sprite frame), stretched to the
// widget size unless it ignores it, or nine-sliced.
#pragma once

#include <string>

#include "engine/gui/UIWidget.h"

namespace cocos2d {
namespace ui {

class ImageView : public Widget {
public:
    ImageView();
    ~ImageView() override;
    CREATE_FUNC(ImageView)

    void loadTexture(const char* fileName, TextureResType texType = UI_TEX_TYPE_LOCAL);
    // The part of the texture shown (points); for plain images only.
    void setTextureRect(const CCRect& rect);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_bScale9Enabled; }
    void setCapInsets(const CCRect& capInsets);
    const CCRect& getCapInsets() const { return m_capInsets; }

    void setAnchorPoint(const CCPoint& pt) override;
    const CCSize& getContentSize() const override { return m_imageTextureSize; }
    CCNode* getVirtualRenderer() override { return m_pImageRenderer; }
    std::string getDescription() const override;

protected:
    void initRenderer() override;
    void onSizeChanged() override;
    void updateFlippedX() override;
    void updateFlippedY() override;
    void updateTextureColor() override;
    void updateTextureOpacity() override;
    void updateTextureRGBA() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void imageTextureScaleChangedWithSize();

    CCRect m_capInsets;
    CCNode* m_pImageRenderer = nullptr;
    std::string m_strTextureFile;
    TextureResType m_eImageTexType = UI_TEX_TYPE_LOCAL;
    CCSize m_imageTextureSize;
};

}  // namespace ui
}  // namespace cocos2d
