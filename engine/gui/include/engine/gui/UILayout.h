// A container widget: a background of one colour, a gradient or an image
// (plain or nine-sliced), clipping of its children to its rectangle by the
// stencil buffer or the scissor box, and a layout that places its children:
// absolute (as they are), linear (in a column or a row, by each child's
// linear parameter) or relative (against the layout's edges or a sibling).
//
// Children are positioned in the layout's own space, whose origin is the
// layout's bottom left corner. The layout runs before the next draw after
// a child, the size or the type changed, or when requestDoLayout is called.
#pragma once

#include <string>

#include "engine/gui/UIWidget.h"

namespace cocos2d {

class CCLayerColor;
class CCLayerGradient;

namespace ui {

typedef enum : int {
    LAYOUT_COLOR_NONE,
    LAYOUT_COLOR_SOLID,
    LAYOUT_COLOR_GRADIENT,
} LayoutBackGroundColorType;

typedef enum : int {
    LAYOUT_ABSOLUTE,
    LAYOUT_LINEAR_VERTICAL,
    LAYOUT_LINEAR_HORIZONTAL,
    LAYOUT_RELATIVE,
} LayoutType;

typedef enum : int {
    LAYOUT_CLIPPING_STENCIL,
    LAYOUT_CLIPPING_SCISSOR,
} LayoutClippingType;

class Layout : public Widget {
public:
    Layout();
    ~Layout() override;

    CREATE_FUNC(Layout)
    bool init() override;

    // ---- background ----
    void setBackGroundImage(const char* fileName, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void setBackGroundImageCapInsets(const CCRect& capInsets);
    const CCRect& getBackGroundImageCapInsets() const { return m_backGroundImageCapInsets; }
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return m_bBackGroundScale9Enabled; }
    void removeBackGroundImage();
    const CCSize& getBackGroundImageTextureSize() const { return m_backGroundImageTextureSize; }
    void setBackGroundColorType(LayoutBackGroundColorType type);
    LayoutBackGroundColorType getBackGroundColorType() const { return m_eColorType; }
    void setBackGroundColor(const ccColor3B& color);
    const ccColor3B& getBackGroundColor() const { return m_cColor; }
    void setBackGroundColor(const ccColor3B& startColor, const ccColor3B& endColor);
    const ccColor3B& getBackGroundStartColor() const { return m_gStartColor; }
    const ccColor3B& getBackGroundEndColor() const { return m_gEndColor; }
    void setBackGroundColorOpacity(GLubyte opacity);
    GLubyte getBackGroundColorOpacity() const { return m_cOpacity; }
    // The gradient's direction, (0, -1) by default: from the top down.
    void setBackGroundColorVector(const CCPoint& vector);
    const CCPoint& getBackGroundColorVector() const { return m_alongVector; }
    // The image renderer (a sprite or a nine-slice sprite), or null.
    CCNode* getBackGroundImage() { return m_pBackGroundImage; }

    // ---- clipping ----
    virtual void setClippingEnabled(bool enabled);
    bool isClippingEnabled() const { return m_bClippingEnabled; }
    void setClippingType(LayoutClippingType type);
    LayoutClippingType getClippingType() const { return m_eClippingType; }
    // The layout's rectangle in world coordinates, cut by the scissor box of
    // the clipping ancestors that clip by scissor.
    CCRect getClippingRect();

    // ---- layout ----
    virtual void setLayoutType(LayoutType type);
    LayoutType getLayoutType() const { return m_eLayoutType; }
    // Places the children now when something changed since the last time.
    void doLayout();
    void requestDoLayout() { m_bDoLayoutDirty = true; }

    // ---- widget overrides ----
    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int zOrder) override;
    void addChild(CCNode* child, int zOrder, int tag) override;
    void removeChild(CCNode* child) override;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void sortAllChildren() override;
    void visit() override;
    std::string getDescription() const override;
    CCNode* getVirtualRenderer() override { return this; }

protected:
    void initRenderer() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void updateTextureColor() override;
    void updateTextureOpacity() override;
    void updateTextureRGBA() override;

    void stencilClippingVisit();
    void scissorClippingVisit();
    void doLayoutLinearVertical();
    void doLayoutLinearHorizontal();
    void doLayoutRelative();
    void addBackGroundImage();
    void updateBackGroundImageRGBA();
    void updateBackGroundImageSize();

    bool m_bClippingEnabled = false;
    bool m_bBackGroundScale9Enabled = false;
    CCNode* m_pBackGroundImage = nullptr;
    std::string m_strBackGroundImageFileName;
    CCRect m_backGroundImageCapInsets;
    LayoutBackGroundColorType m_eColorType = LAYOUT_COLOR_NONE;
    TextureResType m_eBGImageTexType = UI_TEX_TYPE_LOCAL;
    CCLayerColor* m_pColorRender = nullptr;
    CCLayerGradient* m_pGradientRender = nullptr;
    ccColor3B m_cColor{255, 255, 255};
    ccColor3B m_gStartColor{255, 255, 255};
    ccColor3B m_gEndColor{255, 255, 255};
    CCPoint m_alongVector{0, -1};
    GLubyte m_cOpacity = 255;
    CCSize m_backGroundImageTextureSize;
    LayoutType m_eLayoutType = LAYOUT_ABSOLUTE;
    LayoutClippingType m_eClippingType = LAYOUT_CLIPPING_STENCIL;
    bool m_bDoLayoutDirty = true;
};

}  // namespace ui
}  // namespace cocos2d
