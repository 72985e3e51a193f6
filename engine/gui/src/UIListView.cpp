#include "engine/gui/UIListView.h"

#include "widget_snapshot.h"

namespace cocos2d {
namespace ui {

ListView::ListView() = default;

ListView::~ListView() {
    CC_SAFE_RELEASE(m_pItems);
    CC_SAFE_RELEASE(m_pModel);
}

bool ListView::init() {
    if (!m_pItems) m_pItems = new CCArray();
    if (!ScrollView::init()) return false;
    setLayoutType(LAYOUT_LINEAR_VERTICAL);
    return true;
}

std::string ListView::getDescription() const { return "ListView"; }

void ListView::setItemModel(Widget* model) {
    if (!model) return;
    model->retain();
    CC_SAFE_RELEASE(m_pModel);
    m_pModel = model;
}

void ListView::pushBackDefaultItem() {
    if (!m_pModel) return;
    Widget* item = m_pModel->clone();
    if (!item) return;
    m_pItems->addObject(item);
    remedyLayoutParameter(item);
    addChild(item);
    m_bRefreshViewDirty = true;
}

void ListView::insertDefaultItem(int index) {
    if (!m_pModel) return;
    Widget* item = m_pModel->clone();
    if (!item) return;
    insertCustomItem(item, index);
}

void ListView::pushBackCustomItem(Widget* item) {
    if (!item || item->getParent()) return;
    m_pItems->addObject(item);
    remedyLayoutParameter(item);
    addChild(item);
    m_bRefreshViewDirty = true;
}

void ListView::insertCustomItem(Widget* item, int index) {
    if (!item || item->getParent()) return;
    if (index < 0) index = 0;
    if (static_cast<unsigned>(index) > m_pItems->count()) index = static_cast<int>(m_pItems->count());
    m_pItems->insertObject(item, static_cast<unsigned>(index));
    addChild(item);
    m_bRefreshViewDirty = true;
}

void ListView::removeItem(int index) {
    Widget* item = index < 0 ? nullptr : getItem(static_cast<unsigned>(index));
    if (!item) return;
    removeChild(item);
    m_bRefreshViewDirty = true;
}

void ListView::removeLastItem() {
    if (m_pItems->count() == 0) return;
    removeItem(static_cast<int>(m_pItems->count()) - 1);
}

void ListView::removeAllItems() { removeAllChildren(); }

Widget* ListView::getItem(unsigned int index) { return static_cast<Widget*>(m_pItems->objectAtIndex(index)); }

unsigned int ListView::getIndex(Widget* item) const { return item ? m_pItems->indexOfObject(item) : CC_INVALID_INDEX; }

void ListView::removeChild(CCNode* child) { removeChild(child, true); }

void ListView::removeChild(CCNode* child, bool cleanup) {
    if (child && m_pItems->containsObject(child)) {
        m_pItems->removeObject(child);
        m_bRefreshViewDirty = true;
    }
    ScrollView::removeChild(child, cleanup);
}

void ListView::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    m_pItems->removeAllObjects();
    m_bRefreshViewDirty = true;
}

void ListView::setGravity(ListViewGravity gravity) {
    if (m_eGravity == gravity) return;
    m_eGravity = gravity;
    m_bRefreshViewDirty = true;
}

void ListView::setItemsMargin(float margin) {
    if (m_fItemsMargin == margin) return;
    m_fItemsMargin = margin;
    m_bRefreshViewDirty = true;
}

void ListView::setDirection(SCROLLVIEW_DIR dir) {
    switch (dir) {
        case SCROLLVIEW_DIR_VERTICAL:
            setLayoutType(LAYOUT_LINEAR_VERTICAL);
            break;
        case SCROLLVIEW_DIR_HORIZONTAL:
            setLayoutType(LAYOUT_LINEAR_HORIZONTAL);
            break;
        default:
            return;  // a list runs one way
    }
    ScrollView::setDirection(dir);
    m_bRefreshViewDirty = true;
}

void ListView::remedyLayoutParameter(Widget* item) {
    if (!item) return;
    auto* parameter = dynamic_cast<LinearLayoutParameter*>(item->getLayoutParameter(LAYOUT_PARAMETER_LINEAR));
    const bool existed = parameter != nullptr;
    if (!parameter) parameter = LinearLayoutParameter::create();
    const bool first = getIndex(item) == 0;
    switch (m_eDirection) {
        case SCROLLVIEW_DIR_VERTICAL:
            switch (m_eGravity) {
                case LISTVIEW_GRAVITY_LEFT:
                    parameter->setGravity(LINEAR_GRAVITY_LEFT);
                    break;
                case LISTVIEW_GRAVITY_RIGHT:
                    parameter->setGravity(LINEAR_GRAVITY_RIGHT);
                    break;
                case LISTVIEW_GRAVITY_CENTER_HORIZONTAL:
                    parameter->setGravity(LINEAR_GRAVITY_CENTER_HORIZONTAL);
                    break;
                default:
                    break;
            }
            parameter->setMargin(first ? MarginZero : Margin(0, m_fItemsMargin, 0, 0));
            break;
        case SCROLLVIEW_DIR_HORIZONTAL:
            switch (m_eGravity) {
                case LISTVIEW_GRAVITY_TOP:
                    parameter->setGravity(LINEAR_GRAVITY_TOP);
                    break;
                case LISTVIEW_GRAVITY_BOTTOM:
                    parameter->setGravity(LINEAR_GRAVITY_BOTTOM);
                    break;
                case LISTVIEW_GRAVITY_CENTER_VERTICAL:
                    parameter->setGravity(LINEAR_GRAVITY_CENTER_VERTICAL);
                    break;
                default:
                    break;
            }
            parameter->setMargin(first ? MarginZero : Margin(m_fItemsMargin, 0, 0, 0));
            break;
        default:
            break;
    }
    if (!existed) item->setLayoutParameter(parameter);
}

void ListView::updateInnerContainerSize() {
    const unsigned count = m_pItems->count();
    switch (m_eDirection) {
        case SCROLLVIEW_DIR_VERTICAL: {
            float height = count > 0 ? static_cast<float>(count - 1) * m_fItemsMargin : 0;
            for (CCObject* object : m_pItems->objects()) height += static_cast<Widget*>(object)->getSize().height;
            setInnerContainerSize(CCSize(m_size.width, height));
            break;
        }
        case SCROLLVIEW_DIR_HORIZONTAL: {
            float width = count > 0 ? static_cast<float>(count - 1) * m_fItemsMargin : 0;
            for (CCObject* object : m_pItems->objects()) width += static_cast<Widget*>(object)->getSize().width;
            setInnerContainerSize(CCSize(width, m_size.height));
            break;
        }
        default:
            break;
    }
}

void ListView::refreshView() {
    m_bRefreshViewDirty = false;
    WidgetSnapshot items(m_pItems);
    int index = 0;
    for (Widget* item : items) {
        item->setZOrder(index++);
        remedyLayoutParameter(item);
    }
    updateInnerContainerSize();
    m_pInnerContainer->requestDoLayout();
}

void ListView::sortAllChildren() {
    ScrollView::sortAllChildren();
    if (m_bRefreshViewDirty) refreshView();
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    m_bRefreshViewDirty = true;
}

void ListView::addEventListenerListView(CCObject* target, SEL_ListViewEvent selector) {
    m_pListViewEventListener = target;
    m_pfnListViewEventSelector = selector;
}

void ListView::selectedItemEvent(ListViewEventType type) {
    if (!m_pListViewEventListener || !m_pfnListViewEventSelector) return;
    retain();
    (m_pListViewEventListener->*m_pfnListViewEventSelector)(this, type);
    release();
}

void ListView::interceptTouchEvent(int handleState, Widget* sender, const CCPoint& touchPoint) {
    retain();
    ScrollView::interceptTouchEvent(handleState, sender, touchPoint);
    if (handleState != 1) {
        for (Widget* w = sender; w; w = w->getWidgetParent()) {
            if (w->getParent() == m_pInnerContainer) {
                const unsigned index = getIndex(w);
                if (index != CC_INVALID_INDEX) m_nCurSelectedIndex = static_cast<int>(index);
                break;
            }
        }
        selectedItemEvent(handleState == 0 ? LISTVIEW_ONSELECTEDITEM_START : LISTVIEW_ONSELECTEDITEM_END);
    }
    release();
}

Widget* ListView::createCloneInstance() { return ListView::create(); }

void ListView::copyClonedWidgetChildren(Widget* model) {
    ListView* list = dynamic_cast<ListView*>(model);
    if (!list) return;
    WidgetSnapshot items(list->m_pItems);
    for (Widget* item : items) {
        if (Widget* copy = item->clone()) pushBackCustomItem(copy);
    }
}

void ListView::copySpecialProperties(Widget* widget) {
    ScrollView::copySpecialProperties(widget);
    ListView* model = dynamic_cast<ListView*>(widget);
    if (!model) return;
    setItemModel(model->m_pModel);
    setItemsMargin(model->m_fItemsMargin);
    setGravity(model->m_eGravity);
}

}  // namespace ui
}  // namespace cocos2d
