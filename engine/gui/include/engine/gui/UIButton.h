// A button: three state images (normal, pressed, disabled), plain or
// nine-sliced, a title label at its centre, an optional zoom while pressed,
// and a one-bit hit mask that limits where a touch counts.
//
// Hit-mask file: unsigned 16-bit little-endian width and height in points,
// then one bit per point (1 hits), rows from the top row down, each row
// left to right, packed without padding, least significant bit first;
// stored plain or encrypted. One mask cell is one point of the widget size.
#pragma once

#include <memory>
#include <string>

#include "engine/gui/UIWidget.h"

namespace cocos2d {

class CCLabelTTF;

namespace ui {

class Button : public Widget {
public:
    Button();
    ~Button() override;
    CREATE_FUNC(Button)
    bool init() override;

    void loadTextures(const char* normal, const char* selected, const char* disabled,
                      TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadTextureNormal(const char* normal, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadTexturePressed(const char* selected, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadTextureDisabled(const char* disabled, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void setCapInsets(const CCRect& capInsets);
    void setCapInsetsNormalRenderer(const CCRect& capInsets);
    const CCRect& getCapInsetsNormalRenderer() const { return m_capInsetsNormal; }
    void setCapInsetsPressedRenderer(const CCRect& capInsets);
    const CCRect& getCapInsetsPressedRenderer() const { return m_capInsetsPressed; }
    void setCapInsetsDisabledRenderer(const CCRect& capInsets);
    const CCRect& getCapInsetsDisabledRenderer() const { return m_capInsetsDisabled; }
    virtual void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_bScale9Enabled; }
    // Zooms the pressed image to 1.1 of its size while pressed.
    void setPressedActionEnabled(bool enabled) { m_bPressedActionEnabled = enabled; }

    void setTitleText(const std::string& text);
    const char* getTitleText();
    void setTitleColor(const ccColor3B& color);
    const ccColor3B& getTitleColor();
    void setTitleFontSize(float size);
    float getTitleFontSize();
    void setTitleFontName(const char* fontName);
    const char* getTitleFontName();
    // The title's label; the button keeps owning it.
    CCLabelTTF* getTitleRenderer() { return m_pTitleRenderer; }

    // Reads the mask file through the decrypting reader; a file that is
    // missing, undecryptable, or shorter than its header and bits says (and
    // a null name) leaves the button without a mask.
    void loadTextureMask(const char* fileName);
    bool hasTextureMask() const { return m_pMaskData != nullptr; }
    // The widget's rectangle, then the mask's bit under the point.
    bool hitTest(const CCPoint& pt) override;

    void setAnchorPoint(const CCPoint& pt) override;
    const CCSize& getContentSize() const override { return m_normalTextureSize; }
    // The renderer of the current state.
    CCNode* getVirtualRenderer() override;
    std::string getDescription() const override;

protected:
    void initRenderer() override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void updateFlippedX() override;
    void updateFlippedY() override;
    void updateTextureColor() override;
    void updateTextureOpacity() override;
    void updateTextureRGBA() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    void normalTextureScaleChangedWithSize();
    void normalRendererScale();
    void pressedTextureScaleChangedWithSize();
    void disabledTextureScaleChangedWithSize();
    // A state's renderer at its image's size while the button takes that size, else covering the button.
    void fitStateRenderer(CCNode* renderer, const CCSize& textureSize, float* scaleX, float* scaleY);
    void updateTitleLocation();
    // A renderer shown at the scale, or zooming to it over 0.05 s.
    void zoomTo(CCNode* renderer, float scaleX, float scaleY, bool animated);

    CCNode* m_pButtonNormalRenderer = nullptr;
    CCNode* m_pButtonClickedRenderer = nullptr;
    CCNode* m_pButtonDisableRenderer = nullptr;
    CCLabelTTF* m_pTitleRenderer = nullptr;
    ccColor3B m_titleColor{255, 255, 255};
    std::string m_strNormalFileName;
    std::string m_strClickedFileName;
    std::string m_strDisabledFileName;
    CCRect m_capInsetsNormal;
    CCRect m_capInsetsPressed;
    CCRect m_capInsetsDisabled;
    TextureResType m_eNormalTexType = UI_TEX_TYPE_LOCAL;
    TextureResType m_ePressedTexType = UI_TEX_TYPE_LOCAL;
    TextureResType m_eDisabledTexType = UI_TEX_TYPE_LOCAL;
    CCSize m_normalTextureSize;
    CCSize m_pressedTextureSize;
    CCSize m_disabledTextureSize;
    bool m_bPressedActionEnabled = false;
    float m_fNormalTextureScaleXInSize = 1;
    float m_fNormalTextureScaleYInSize = 1;
    float m_fPressedTextureScaleXInSize = 1;
    float m_fPressedTextureScaleYInSize = 1;
    bool m_bNormalTextureLoaded = false;
    bool m_bPressedTextureLoaded = false;
    bool m_bDisabledTextureLoaded = false;
    // The whole mask file as read (header included), or null.
    std::unique_ptr<unsigned char[]> m_pMaskData;
};

}  // namespace ui
}  // namespace cocos2d
