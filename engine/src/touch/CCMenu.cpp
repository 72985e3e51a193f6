#include "engine/CCMenu.h"

#include <cstdarg>

#include "engine/CCArray.h"
#include "engine/CCDirector.h"
#include "engine/CCMenuItem.h"
#include "engine/CCTouch.h"
#include "engine/CCTouchDispatcher.h"

namespace cocos2d {

namespace {
const float kDefaultPadding = 5;
}  // namespace

CCMenu* CCMenu::create() { return createWithArray(nullptr); }

CCMenu* CCMenu::create(CCMenuItem* item, ...) {
    CCArray* items = CCArray::create();
    va_list args;
    va_start(args, item);
    for (CCMenuItem* i = item; i; i = va_arg(args, CCMenuItem*)) items->addObject(i);
    va_end(args);
    return createWithArray(items);
}

CCMenu* CCMenu::createWithArray(CCArray* pArrayOfItems) {
    CCMenu* menu = new CCMenu();
    return ccAutoreleased(menu, menu->initWithArray(pArrayOfItems));
}

CCMenu* CCMenu::createWithItem(CCMenuItem* item) {
    CCArray* items = CCArray::create();
    if (item) items->addObject(item);
    return createWithArray(items);
}

bool CCMenu::init() { return initWithArray(nullptr); }

bool CCMenu::initWithArray(CCArray* pArrayOfItems) {
    if (!CCLayerRGBA::init()) return false;
    setTouchPriority(kCCMenuHandlerPriority);
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    m_bEnabled = true;
    // The menu's origin at the window's centre.
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setContentSize(size);
    setPosition(CCPoint(size.width / 2, size.height / 2));
    if (pArrayOfItems) {
        int z = 0;
        for (CCObject* object : pArrayOfItems->objects()) {
            if (auto* item = dynamic_cast<CCMenuItem*>(object)) addChild(item, z++);
        }
    }
    m_pSelectedItem = nullptr;
    m_eState = kCCMenuStateWaiting;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void CCMenu::addChild(CCNode* child) { addChild(child, child ? child->getZOrder() : 0, child ? child->getTag() : 0); }

void CCMenu::addChild(CCNode* child, int zOrder) { addChild(child, zOrder, child ? child->getTag() : 0); }

void CCMenu::addChild(CCNode* child, int zOrder, int tag) {
    if (!dynamic_cast<CCMenuItem*>(child)) {
        CCLog("cocos2d: a menu only takes menu items as children");
        return;
    }
    CCLayerRGBA::addChild(child, zOrder, tag);
}

void CCMenu::removeChild(CCNode* child, bool cleanup) {
    if (child && child == m_pSelectedItem) m_pSelectedItem = nullptr;
    CCLayerRGBA::removeChild(child, cleanup);
}

void CCMenu::removeAllChildrenWithCleanup(bool cleanup) {
    m_pSelectedItem = nullptr;
    CCLayerRGBA::removeAllChildrenWithCleanup(cleanup);
}

void CCMenu::onExit() {
    if (m_eState == kCCMenuStateTrackingTouch) {
        if (m_pSelectedItem) {
            m_pSelectedItem->unselected();
            m_pSelectedItem = nullptr;
        }
        m_eState = kCCMenuStateWaiting;
    }
    CCLayerRGBA::onExit();
}

void CCMenu::setHandlerPriority(int newPriority) {
    CCDirector::sharedDirector()->getTouchDispatcher()->setPriority(newPriority, this);
}

void CCMenu::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

bool CCMenu::ccTouchBegan(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    if (m_eState != kCCMenuStateWaiting || !m_bVisible || !m_bEnabled) return false;
    for (CCNode* c = m_pParent; c; c = c->getParent()) {
        if (!c->isVisible()) return false;
    }
    m_pSelectedItem = itemForTouch(touch);
    if (!m_pSelectedItem) return false;
    m_eState = kCCMenuStateTrackingTouch;
    retain();
    m_pSelectedItem->selected();
    release();
    return true;
}

void CCMenu::ccTouchEnded(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(touch);
    CC_UNUSED_PARAM(event);
    if (m_eState != kCCMenuStateTrackingTouch) return;
    // Held while the item activates: its handler may remove the item, the
    // menu or both.
    retain();
    CCMenuItem* item = m_pSelectedItem;
    if (item) {
        item->retain();
        item->unselected();
        item->activate();
        item->release();
    }
    m_eState = kCCMenuStateWaiting;
    release();
}

void CCMenu::ccTouchCancelled(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(touch);
    CC_UNUSED_PARAM(event);
    if (m_eState != kCCMenuStateTrackingTouch) return;
    retain();
    if (CCMenuItem* item = m_pSelectedItem) {
        item->retain();
        item->unselected();
        item->release();
    }
    m_eState = kCCMenuStateWaiting;
    release();
}

void CCMenu::ccTouchMoved(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    if (m_eState != kCCMenuStateTrackingTouch) return;
    CCMenuItem* currentItem = itemForTouch(touch);
    if (currentItem == m_pSelectedItem) return;
    retain();
    if (m_pSelectedItem) m_pSelectedItem->unselected();
    m_pSelectedItem = currentItem;
    if (m_pSelectedItem) m_pSelectedItem->selected();
    release();
}

CCMenuItem* CCMenu::itemForTouch(CCTouch* touch) {
    if (!touch || !m_pChildren) return nullptr;
    const CCPoint location = touch->getLocation();
    for (CCObject* object : m_pChildren->objects()) {
        auto* item = dynamic_cast<CCMenuItem*>(object);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const CCPoint local = item->convertToNodeSpace(location);
        CCRect r = item->rect();
        r.origin = CCPointZero;
        if (r.containsPoint(local)) return item;
    }
    return nullptr;
}

// ---- alignment ----

void CCMenu::alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }

void CCMenu::alignItemsVerticallyWithPadding(float padding) {
    if (!m_pChildren) return;
    float height = -padding;
    for (CCObject* object : m_pChildren->objects()) {
        auto* child = static_cast<CCNode*>(object);
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    float y = height / 2.0f;
    for (CCObject* object : m_pChildren->objects()) {
        auto* child = static_cast<CCNode*>(object);
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(CCPoint(0, y - h / 2.0f));
        y -= h + padding;
    }
}

void CCMenu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }

void CCMenu::alignItemsHorizontallyWithPadding(float padding) {
    if (!m_pChildren) return;
    float width = -padding;
    for (CCObject* object : m_pChildren->objects()) {
        auto* child = static_cast<CCNode*>(object);
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    float x = -width / 2.0f;
    for (CCObject* object : m_pChildren->objects()) {
        auto* child = static_cast<CCNode*>(object);
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(CCPoint(x + w / 2.0f, 0));
        x += w + padding;
    }
}

}  // namespace cocos2d
