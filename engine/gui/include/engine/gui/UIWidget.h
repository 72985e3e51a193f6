// The base of the layout widgets: a node with a widget size (separate from
// the node's content size), widget children kept apart from the renderers
// that draw it, layout parameters, touch state with focus and the four touch
// events, colour and opacity passed to its renderers, and cloning.
//
// Every event goes first to the native listener, then, when the node has a
// script handler, to the script engine as (event name, widget) with a fixed
// class name. The widget is retained while it calls out, so a handler may
// remove or release it.
#pragma once

#include <map>
#include <string>

#include "engine/CCArray.h"
#include "engine/CCNode.h"
#include "engine/CCProtocols.h"
#include "engine/gui/UILayoutParameter.h"

namespace cocos2d {

class CCTouch;
class CCEvent;

namespace ui {

typedef enum : int {
    BRIGHT_NONE = -1,
    BRIGHT_NORMAL,
    BRIGHT_HIGHLIGHT,
} BrightStyle;

typedef enum : int {
    WidgetTypeWidget,
    WidgetTypeContainer,
} WidgetType;

typedef enum : int {
    UI_TEX_TYPE_LOCAL,
    UI_TEX_TYPE_PLIST,
} TextureResType;

typedef enum : int {
    TOUCH_EVENT_BEGAN,
    TOUCH_EVENT_MOVED,
    TOUCH_EVENT_ENDED,
    TOUCH_EVENT_CANCELED,
} TouchEventType;

typedef enum : int {
    SIZE_ABSOLUTE,
    SIZE_PERCENT,
} SizeType;

typedef enum : int {
    POSITION_ABSOLUTE,
    POSITION_PERCENT,
} PositionType;

typedef void (CCObject::*SEL_TouchEvent)(CCObject*, TouchEventType);
#define toucheventselector(_SELECTOR) (::cocos2d::ui::SEL_TouchEvent)(&_SELECTOR)

// Script names of the touch events, by TouchEventType.
extern const char* const ScriptEvent[4];

class Widget : public CCNode, public CCRGBAProtocol {
public:
    Widget();
    ~Widget() override;

    CREATE_FUNC(Widget)
    bool init() override;

    // ---- state ----
    // A disabled widget takes no touches and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_bEnabled; }
    void setBright(bool bright);
    bool isBright() const { return m_bBright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return m_eBrightStyle; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_bTouchEnabled; }
    // False takes the widget and its whole subtree out of the touch search.
    void setTouchControlEnabled(bool enabled) { m_bTouchControl = enabled; }
    bool isTouchControlEnabled() const { return m_bTouchControl; }
    // True lets a hit widget react without claiming the touch, so the
    // search goes on to the widgets behind it.
    void setTouchPassedEnabled(bool enabled) { m_bTouchPassed = enabled; }
    bool isTouchPassedEnabled() const { return m_bTouchPassed; }
    bool isFocused() const { return m_bFocus; }
    // Shows the pressed look when bright (normal when unfocused).
    void setFocused(bool focused);

    // ---- edges in the parent, from position, anchor and widget size ----
    float getLeftInParent();
    float getBottomInParent();
    float getRightInParent();
    float getTopInParent();

    // ---- children ----
    // Widgets become widget children; other nodes are kept as the widget's
    // plain nodes (see addNode): drawn, but no part of layout, touches or
    // searches. Removing children removes those two kinds, never a renderer:
    // a renderer a script reaches through a tag or a getter stays the
    // widget's own.
    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int zOrder) override;
    void addChild(CCNode* child, int zOrder, int tag) override;
    // The widget children, sorted by z-order and order of arrival.
    CCArray* getChildren() override;
    // The number of widget children (hides the node's count of all children).
    unsigned int getChildrenCount() const;
    void removeChild(CCNode* child) override;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void sortAllChildren() override;
    // The first direct widget child of the name, or null.
    virtual Widget* getChildByName(const char* name);

    // Plain nodes drawn by the widget (not renderers, not widgets).
    virtual void addNode(CCNode* node);
    virtual void addNode(CCNode* node, int zOrder);
    virtual void addNode(CCNode* node, int zOrder, int tag);
    virtual CCNode* getNodeByTag(int tag);
    virtual CCArray* getNodes() { return m_pNodes; }
    virtual void removeNode(CCNode* node);
    virtual void removeNodeByTag(int tag);
    virtual void removeAllNodes();

    // ---- position and size ----
    void setPosition(const CCPoint& pos) override;
    using CCNode::setPosition;
    void setPositionPercent(const CCPoint& percent);
    const CCPoint& getPositionPercent() const { return m_positionPercent; }
    void setPositionType(PositionType type) { m_ePositionType = type; }
    PositionType getPositionType() const { return m_ePositionType; }
    virtual void setSize(const CCSize& size);
    void setSizePercent(const CCPoint& percent);
    void setSizeType(SizeType type) { m_eSizeType = type; }
    SizeType getSizeType() const { return m_eSizeType; }
    const CCSize& getSize() const { return m_size; }
    const CCSize& getCustomSize() const { return m_customSize; }
    const CCPoint& getSizePercent() const { return m_sizePercent; }
    // The natural size of what the widget shows (its texture or text);
    // a widget that ignores its custom size takes this one.
    const CCSize& getContentSize() const override;
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return m_bIgnoreSize; }
    // The size children are laid out in.
    virtual const CCSize& getLayoutSize() { return m_size; }
    CCPoint getWorldPosition();
    // Recomputes size and position from their percentages against the
    // parent (on entering, and when the parent's size changes).
    virtual void updateSizeAndPosition();
    virtual void updateSizeAndPosition(const CCSize& parentSize);

    // ---- layout ----
    // Kept per parameter type; the widget retains it.
    void setLayoutParameter(LayoutParameter* parameter);
    LayoutParameter* getLayoutParameter(LayoutParameterType type);
    // Where the widget's relative layout parameter places it inside its
    // widget parent, or p itself without one. Moves nothing.
    CCPoint doLayoutPosition(const CCPoint& p);

    // ---- touches ----
    // The phases of a touch, as the touch group hands them to the widgets
    // it selected. A touch begins on the widget when it is enabled, touch
    // enabled, hit and inside its clipping ancestors: it is focused, tells
    // its widget parent, raises "pushDown" and claims the touch unless it
    // passes touches on. A move focuses it while the touch is over it and
    // raises "move"; the end raises "releaseUp" when focused, "cancelUp"
    // otherwise, as does a cancel.
    virtual bool onTouchBegan(CCTouch* touch, CCEvent* event);
    virtual void onTouchMoved(CCTouch* touch, CCEvent* event);
    virtual void onTouchEnded(CCTouch* touch, CCEvent* event);
    virtual void onTouchCancelled(CCTouch* touch, CCEvent* event);
    // True when the point (world coordinates) lies in the widget's
    // rectangle, edges included.
    virtual bool hitTest(const CCPoint& pt);
    // False when a clipping ancestor layout does not contain the point.
    bool clippingParentAreaContainPoint(const CCPoint& pt);
    // A child's touch phase (0 pressed, 1 moved, 2 released) passed up to
    // the scrolling container that handles it.
    virtual void checkChildInfo(int handleState, Widget* sender, const CCPoint& touchPoint);
    void addTouchEventListener(CCObject* target, SEL_TouchEvent selector);
    const CCPoint& getTouchStartPos() const { return m_touchStartPos; }
    const CCPoint& getTouchMovePos() const { return m_touchMovePos; }
    const CCPoint& getTouchEndPos() const { return m_touchEndPos; }
    // Whether the last touch that began on the widget hit it.
    bool isHitted() const { return m_bHitted; }

    // ---- look ----
    virtual void setFlipX(bool flipX);
    bool isFlipX() const { return m_bFlippedX; }
    virtual void setFlipY(bool flipY);
    bool isFlipY() const { return m_bFlippedY; }
    // The node that draws the widget's main look.
    virtual CCNode* getVirtualRenderer() { return this; }
    void setAnchorPoint(const CCPoint& pt) override;

    // Colour and opacity go to the widget's renderers; with cascading on
    // they also combine into the widget children's.
    void setColor(const ccColor3B& color) override;
    const ccColor3B& getColor() override { return m_realColor; }
    const ccColor3B& getDisplayedColor() override { return m_displayedColor; }
    void setOpacity(GLubyte opacity) override;
    GLubyte getOpacity() override { return m_cRealOpacity; }
    GLubyte getDisplayedOpacity() override { return m_cDisplayedOpacity; }
    void setOpacityModifyRGB(bool value) override { CC_UNUSED_PARAM(value); }
    bool isOpacityModifyRGB() override { return false; }
    bool isCascadeColorEnabled() override { return m_bCascadeColorEnabled; }
    void setCascadeColorEnabled(bool enabled) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeOpacityEnabled() override { return m_bCascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool enabled) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;

    // ---- identity ----
    void setName(const char* name) { m_strName = name ? name : ""; }
    const char* getName() const { return m_strName.c_str(); }
    WidgetType getWidgetType() const { return m_eWidgetType; }
    void setActionTag(int tag) { m_nActionTag = tag; }
    int getActionTag() const { return m_nActionTag; }
    virtual std::string getDescription() const;
    Widget* getWidgetParent();

    // A new autoreleased widget of the same class with the same properties
    // and clones of the widget children.
    Widget* clone();

    void onEnter() override;

protected:
    // Makes the renderers (called once by init).
    virtual void initRenderer();
    // The widget size changed: renderers rescale, children re-place.
    virtual void onSizeChanged();
    virtual void onPressStateChangedToNormal();
    virtual void onPressStateChangedToPressed();
    virtual void onPressStateChangedToDisabled();

    // The event raisers: native listener, then the script handler.
    void pushDownEvent();
    void moveEvent();
    void releaseUpEvent();
    void cancelUpEvent();
    // The script call of a widget event; nothing without a handler.
    void executeScriptEvent(const char* eventName, const char* className);
    // The script call with an argument list; nothing without a handler.
    void executeScriptEventWithArgs(CCArray* args);

    virtual Widget* createCloneInstance();
    virtual void copySpecialProperties(Widget* model);
    virtual void copyClonedWidgetChildren(Widget* model);
    void copyProperties(Widget* model);

    virtual void updateFlippedX() {}
    virtual void updateFlippedY() {}
    virtual void updateTextureColor() {}
    virtual void updateTextureOpacity() {}
    virtual void updateTextureRGBA() {}
    void updateColorToRenderer(CCNode* renderer);
    void updateOpacityToRenderer(CCNode* renderer);
    void updateRGBAToRenderer(CCNode* renderer);
    // Adds a renderer: drawn with the widget, never a widget child.
    void addRenderer(CCNode* renderer, int zOrder);
    // Makes a renderer cover the widget's size: a nine-slice sprite takes the size as its preferred size, any
    // other renderer is scaled from its natural size. The scales it took (1 for a nine-slice sprite) go to
    // scaleX and scaleY; a renderer with no area is drawn at scale 1 and leaves them as they were.
    void fitRendererToSize(CCNode* renderer, const CCSize& natural, float* scaleX = nullptr, float* scaleY = nullptr);
    // After m_bScale9Enabled changed: a sliced widget takes its own size, and the size rule asked for before
    // or while it was sliced comes back when slicing stops.
    void applyScale9SizeRule();
    // Takes a renderer away again, the only way one leaves its widget.
    void removeRenderer(CCNode* renderer);

    bool m_bEnabled = true;
    bool m_bBright = true;
    bool m_bTouchEnabled = false;
    bool m_bTouchControl = true;
    bool m_bTouchPassed = false;
    bool m_bFocus = false;
    BrightStyle m_eBrightStyle = BRIGHT_NONE;
    CCPoint m_touchStartPos;
    CCPoint m_touchMovePos;
    CCPoint m_touchEndPos;
    CCObject* m_pTouchEventListener = nullptr;
    SEL_TouchEvent m_pfnTouchEventSelector = nullptr;
    std::string m_strName;
    WidgetType m_eWidgetType = WidgetTypeWidget;
    int m_nActionTag = 0;
    CCSize m_size;
    CCSize m_customSize;
    std::map<int, LayoutParameter*> m_layoutParameters;  // retained
    bool m_bIgnoreSize = false;
    CCArray* m_pWidgetChildren = nullptr;
    bool m_bAffectByClipping = false;
    SizeType m_eSizeType = SIZE_ABSOLUTE;
    CCPoint m_sizePercent;
    PositionType m_ePositionType = POSITION_ABSOLUTE;
    CCPoint m_positionPercent;
    bool m_bReorderWidgetChildDirty = false;
    bool m_bHitted = false;
    CCArray* m_pNodes = nullptr;
    ccColor3B m_realColor{255, 255, 255};
    ccColor3B m_displayedColor{255, 255, 255};
    GLubyte m_cRealOpacity = 255;
    GLubyte m_cDisplayedOpacity = 255;
    bool m_bCascadeColorEnabled = false;
    bool m_bCascadeOpacityEnabled = false;
    bool m_bFlippedX = false;
    bool m_bFlippedY = false;
    // Whether the images are nine-sliced (the button, image view, loading bar and slider can be).
    bool m_bScale9Enabled = false;
    bool m_bPrevIgnoreSize = true;
};

}  // namespace ui
}  // namespace cocos2d
