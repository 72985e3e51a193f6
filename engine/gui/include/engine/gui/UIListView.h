// A scroll view that lines its items up in a column (vertical) or a row
// (horizontal), with a margin between them and a gravity across, and sizes
// its inner container to them. Pressing and releasing an item raises the
// list's selection events for the item's index.
#pragma once

#include <string>

#include "engine/gui/UIScrollView.h"

namespace cocos2d {
namespace ui {

typedef enum : int {
    LISTVIEW_GRAVITY_LEFT,
    LISTVIEW_GRAVITY_RIGHT,
    LISTVIEW_GRAVITY_CENTER_HORIZONTAL,
    LISTVIEW_GRAVITY_TOP,
    LISTVIEW_GRAVITY_BOTTOM,
    LISTVIEW_GRAVITY_CENTER_VERTICAL,
} ListViewGravity;

typedef enum : int {
    LISTVIEW_ONSELECTEDITEM_START,
    LISTVIEW_ONSELECTEDITEM_END,
} ListViewEventType;

typedef void (CCObject::*SEL_ListViewEvent)(CCObject*, ListViewEventType);
#define listvieweventselector(_SELECTOR) (::cocos2d::ui::SEL_ListViewEvent)(&_SELECTOR)

class ListView : public ScrollView {
public:
    ListView();
    ~ListView() override;
    CREATE_FUNC(ListView)
    bool init() override;

    // The widget pushBackDefaultItem and insertDefaultItem clone. Retained.
    void setItemModel(Widget* model);
    void pushBackDefaultItem();
    void insertDefaultItem(int index);
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, int index);
    void removeLastItem();
    void removeItem(int index);
    void removeAllItems();
    Widget* getItem(unsigned int index);
    CCArray* getItems() { return m_pItems; }
    // CC_INVALID_INDEX when the item is not in the list.
    unsigned int getIndex(Widget* item) const;
    void setGravity(ListViewGravity gravity);
    void setItemsMargin(float margin);
    float getItemsMargin() const { return m_fItemsMargin; }
    // Lines the items up now.
    void refreshView();
    void requestRefreshView() { m_bRefreshViewDirty = true; }
    int getCurSelectedIndex() const { return m_nCurSelectedIndex; }
    void addEventListenerListView(CCObject* target, SEL_ListViewEvent selector);

    // Vertical or horizontal only.
    void setDirection(SCROLLVIEW_DIR dir) override;
    void sortAllChildren() override;
    void removeChild(CCNode* child) override;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    std::string getDescription() const override;

protected:
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;
    void interceptTouchEvent(int handleState, Widget* sender, const CCPoint& touchPoint) override;

    void updateInnerContainerSize();
    void remedyLayoutParameter(Widget* item);
    void selectedItemEvent(ListViewEventType type);

    Widget* m_pModel = nullptr;
    CCArray* m_pItems = nullptr;
    ListViewGravity m_eGravity = LISTVIEW_GRAVITY_CENTER_HORIZONTAL;
    float m_fItemsMargin = 0;
    CCObject* m_pListViewEventListener = nullptr;
    SEL_ListViewEvent m_pfnListViewEventSelector = nullptr;
    int m_nCurSelectedIndex = 0;
    bool m_bRefreshViewDirty = true;
};

}  // namespace ui
}  // namespace cocos2d
