// A progress bar: the bar's image shown from one end up to the percentage
// of its length (cut, or nine-sliced to that length).
#pragma once

#include <string>

#include "engine/gui/UIWidget.h"

namespace cocos2d {
namespace ui {

typedef enum : int {
    LoadingBarTypeLeft,
    LoadingBarTypeRight,
} LoadingBarType;

class LoadingBar : public Widget {
public:
    LoadingBar();
    ~LoadingBar() override;
    CREATE_FUNC(LoadingBar)

    // Left: the bar grows from the left end; right: from the right end.
    void setDirection(LoadingBarType dir);
    int getDirection() const { return m_eBarType; }
    void loadTexture(const char* texture, TextureResType texType = UI_TEX_TYPE_LOCAL);
    // Clamped to 0..100.
    void setPercent(int percent);
    int getPercent() const { return m_nPercent; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_bScale9Enabled; }
    void setCapInsets(const CCRect& capInsets);
    const CCRect& getCapInsets() const { return m_capInsets; }

    void setAnchorPoint(const CCPoint& pt) override;
    const CCSize& getContentSize() const override { return m_barRendererTextureSize; }
    CCNode* getVirtualRenderer() override { return m_pBarRenderer; }
    std::string getDescription() const override;

protected:
    void initRenderer() override;
    void onSizeChanged() override;
    void updateTextureColor() override;
    void updateTextureOpacity() override;
    void updateTextureRGBA() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void setScale9Scale();
    void barRendererScaleChangedWithSize();
    void placeRenderer();

    LoadingBarType m_eBarType = LoadingBarTypeLeft;
    int m_nPercent = 100;
    float m_fTotalLength = 0;
    CCNode* m_pBarRenderer = nullptr;
    TextureResType m_eRenderBarTexType = UI_TEX_TYPE_LOCAL;
    CCSize m_barRendererTextureSize;
    CCRect m_capInsets;
    std::string m_strTextureFile;
};

}  // namespace ui
}  // namespace cocos2d
