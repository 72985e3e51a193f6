#include "engine/gui/UITouchGroup.h"

#include "engine/gui/UIHelper.h"
#include "widget_snapshot.h"

namespace cocos2d {
namespace ui {

TouchGroup::TouchGroup() = default;

TouchGroup::~TouchGroup() {
    CC_SAFE_RELEASE(m_pSelectedWidgets);
    CC_SAFE_RELEASE(m_pRootWidget);
}

bool TouchGroup::init() {
    if (!CCLayer::init()) return false;
    m_pSelectedWidgets = new CCArray();
    m_pRootWidget = Widget::create();
    m_pRootWidget->retain();
    addChild(m_pRootWidget);
    return true;
}

void TouchGroup::onEnter() {
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    CCLayer::onEnter();
}

void TouchGroup::onExit() {
    setTouchEnabled(false);
    CCLayer::onExit();
}

void TouchGroup::addWidget(Widget* widget) { m_pRootWidget->addChild(widget); }

void TouchGroup::removeWidget(Widget* widget) { m_pRootWidget->removeChild(widget); }

Widget* TouchGroup::getWidgetByTag(int tag) { return UIHelper::seekWidgetByTag(m_pRootWidget, tag); }

Widget* TouchGroup::getWidgetByName(const char* name) { return UIHelper::seekWidgetByName(m_pRootWidget, name); }

void TouchGroup::clear() { m_pRootWidget->removeAllChildren(); }

bool TouchGroup::checkTouchEvent(Widget* root, CCTouch* touch, CCEvent* event) {
    // A widget out of touch control keeps its whole subtree out.
    if (!root->isTouchControlEnabled()) return false;
    {
        // Handlers may change the tree: the walk runs over the children as
        // it starts, each kept alive meanwhile.
        WidgetSnapshot children(root->getChildren());
        for (size_t i = children.size(); i > 0; --i) {
            if (checkTouchEvent(children[i - 1], touch, event)) return true;
        }
    }
    root->retain();
    const bool claimed = root->onTouchBegan(touch, event);
    if (root->isHitted()) m_pSelectedWidgets->addObject(root);
    root->release();
    return claimed;
}

bool TouchGroup::checkEventWidget(CCTouch* touch, CCEvent* event) {
    checkTouchEvent(m_pRootWidget, touch, event);
    return m_pSelectedWidgets->count() > 0;
}

bool TouchGroup::ccTouchBegan(CCTouch* touch, CCEvent* event) { return checkEventWidget(touch, event); }

void TouchGroup::ccTouchMoved(CCTouch* touch, CCEvent* event) {
    WidgetSnapshot selected(m_pSelectedWidgets);
    for (Widget* widget : selected) widget->onTouchMoved(touch, event);
}

void TouchGroup::ccTouchEnded(CCTouch* touch, CCEvent* event) {
    WidgetSnapshot selected(m_pSelectedWidgets);
    m_pSelectedWidgets->removeAllObjects();
    for (Widget* widget : selected) widget->onTouchEnded(touch, event);
}

void TouchGroup::ccTouchCancelled(CCTouch* touch, CCEvent* event) {
    WidgetSnapshot selected(m_pSelectedWidgets);
    m_pSelectedWidgets->removeAllObjects();
    for (Widget* widget : selected) widget->onTouchCancelled(touch, event);
}

}  // namespace ui
}  // namespace cocos2d
