// The layer that holds a widget tree in a scene and hands it the touches:
// one touch at a time, as a targeted delegate. When a touch begins, the
// touch search (checkTouchEvent) selects the widgets it hits; the layer
// claims the touch exactly when it selected any, and sends each later phase
// of the touch to every selected widget in the order of selection.
#pragma once

#include "engine/CCLayer.h"
#include "engine/gui/UIWidget.h"

namespace cocos2d {
namespace ui {

class TouchGroup : public CCLayer {
public:
    TouchGroup();
    ~TouchGroup() override;
    CREATE_FUNC(TouchGroup)
    bool init() override;

    void onEnter() override;
    void onExit() override;

    // Widgets are added to (and removed from) the root widget.
    void addWidget(Widget* widget);
    void removeWidget(Widget* widget);
    Widget* getWidgetByTag(int tag);
    Widget* getWidgetByName(const char* name);
    Widget* getRootWidget() { return m_pRootWidget; }
    // Removes every widget.
    void clear();

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;

    // The touch search from the widget: its subtree, last child first, then
    // the widget itself; true when a widget claimed the touch. The widgets
    // hit are appended to the selected widgets.
    bool checkTouchEvent(Widget* root, CCTouch* touch, CCEvent* event);
    // The widgets the current touch selected.
    CCArray* getSelectedWidgets() { return m_pSelectedWidgets; }

protected:
    bool checkEventWidget(CCTouch* touch, CCEvent* event);

    Widget* m_pRootWidget = nullptr;
    CCArray* m_pSelectedWidgets = nullptr;
};

}  // namespace ui
}  // namespace cocos2d
