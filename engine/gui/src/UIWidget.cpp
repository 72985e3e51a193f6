#include "engine/gui/UIWidget.h"

#include <vector>

#include "engine/CCTouch.h"
#include "engine/gui/CCScale9Sprite.h"
#include "engine/gui/UIHelper.h"
#include "engine/gui/UILayout.h"
#include "relative_align.h"
#include "renderer_util.h"
#include "widget_snapshot.h"

namespace cocos2d {
namespace ui {

const char* const ScriptEvent[4] = {"pushDown", "move", "releaseUp", "cancelUp"};

namespace {

bool sortsBefore(CCNode* a, CCNode* b) {
    return a->getZOrder() < b->getZOrder() ||
           (a->getZOrder() == b->getZOrder() && a->getOrderOfArrival() < b->getOrderOfArrival());
}

// Stable insertion sort: the order is nearly right already.
void sortNodes(CCArray* nodes) {
    const unsigned int count = nodes->count();
    for (unsigned int i = 1; i < count; ++i) {
        for (unsigned int j = i; j > 0; --j) {
            auto* node = static_cast<CCNode*>(nodes->objectAtIndex(j));
            auto* before = static_cast<CCNode*>(nodes->objectAtIndex(j - 1));
            if (!sortsBefore(node, before)) break;
            nodes->exchangeObjectAtIndex(j, j - 1);
        }
    }
}

GLubyte times(GLubyte a, GLubyte b) { return static_cast<GLubyte>(a * b / 255); }

}  // namespace

Widget::Widget() = default;

Widget::~Widget() {
    CC_SAFE_RELEASE(m_pWidgetChildren);
    CC_SAFE_RELEASE(m_pNodes);
    for (auto& entry : m_layoutParameters) entry.second->release();
}

bool Widget::init() {
    if (!CCNode::init()) return false;
    if (!m_pWidgetChildren) m_pWidgetChildren = new CCArray();
    if (!m_pNodes) m_pNodes = new CCArray();
    initRenderer();
    setBright(true);
    ignoreContentAdaptWithSize(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    return true;
}

void Widget::initRenderer() {}

void Widget::onEnter() {
    updateSizeAndPosition();
    CCNode::onEnter();
}

// ---- state ----

void Widget::setEnabled(bool enabled) {
    m_bEnabled = enabled;
    WidgetSnapshot children(m_pWidgetChildren);
    for (Widget* child : children) child->setEnabled(enabled);
}

void Widget::setBright(bool bright) {
    m_bBright = bright;
    if (m_bBright) {
        m_eBrightStyle = BRIGHT_NONE;
        setBrightStyle(BRIGHT_NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle style) {
    if (m_eBrightStyle == style) return;
    m_eBrightStyle = style;
    switch (m_eBrightStyle) {
        case BRIGHT_NORMAL:
            onPressStateChangedToNormal();
            break;
        case BRIGHT_HIGHLIGHT:
            onPressStateChangedToPressed();
            break;
        default:
            break;
    }
}

void Widget::setTouchEnabled(bool enabled) { m_bTouchEnabled = enabled; }

void Widget::setFocused(bool focused) {
    if (focused == m_bFocus) return;
    m_bFocus = focused;
    if (m_bBright) {
        setBrightStyle(m_bFocus ? BRIGHT_HIGHLIGHT : BRIGHT_NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::onPressStateChangedToNormal() {}
void Widget::onPressStateChangedToPressed() {}
void Widget::onPressStateChangedToDisabled() {}

// ---- edges ----

float Widget::getLeftInParent() { return getPosition().x - getAnchorPoint().x * m_size.width; }
float Widget::getBottomInParent() { return getPosition().y - getAnchorPoint().y * m_size.height; }
float Widget::getRightInParent() { return getLeftInParent() + m_size.width; }
float Widget::getTopInParent() { return getBottomInParent() + m_size.height; }

// ---- children ----

void Widget::addChild(CCNode* child) { addChild(child, child ? child->getZOrder() : 0, child ? child->getTag() : 0); }

void Widget::addChild(CCNode* child, int zOrder) { addChild(child, zOrder, child ? child->getTag() : 0); }

void Widget::addChild(CCNode* child, int zOrder, int tag) {
    Widget* widget = dynamic_cast<Widget*>(child);
    if (!widget) {
        addNode(child, zOrder, tag);
        return;
    }
    if (widget->getParent()) {
        CCNode::addChild(child, zOrder, tag);  // refused with the node's console line
        return;
    }
    CCNode::addChild(child, zOrder, tag);
    if (child->getParent() != this) return;  // refused
    m_pWidgetChildren->addObject(child);
    m_bReorderWidgetChildDirty = true;
}

CCArray* Widget::getChildren() {
    if (m_bReorderChildDirty || m_bReorderWidgetChildDirty) Widget::sortAllChildren();
    return m_pWidgetChildren;
}

unsigned int Widget::getChildrenCount() const { return m_pWidgetChildren ? m_pWidgetChildren->count() : 0; }

void Widget::sortAllChildren() {
    m_bReorderWidgetChildDirty = m_bReorderWidgetChildDirty || m_bReorderChildDirty;
    CCNode::sortAllChildren();
    if (m_bReorderWidgetChildDirty) {
        sortNodes(m_pWidgetChildren);
        m_bReorderWidgetChildDirty = false;
    }
}

void Widget::removeChild(CCNode* child) { removeChild(child, true); }

void Widget::removeChild(CCNode* child, bool cleanup) {
    if (!child || child->getParent() != this) return;
    if (!m_pWidgetChildren->containsObject(child) && !m_pNodes->containsObject(child)) return;  // a renderer
    child->retain();
    CCNode::removeChild(child, cleanup);
    if (child->getParent() != this) {
        m_pWidgetChildren->removeObject(child);
        m_pNodes->removeObject(child);
    }
    child->release();
}

void Widget::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Widget::removeAllChildrenWithCleanup(bool cleanup) {
    WidgetSnapshot children(m_pWidgetChildren);
    for (Widget* child : children) {
        if (child->getParent() == this) removeChild(child, cleanup);
    }
    removeAllNodes();
}

Widget* Widget::getChildByName(const char* name) {
    if (!name) return nullptr;
    for (CCObject* object : getChildren()->objects()) {
        Widget* child = static_cast<Widget*>(object);
        if (child->m_strName == name) return child;
    }
    return nullptr;
}

void Widget::addNode(CCNode* node) { addNode(node, node ? node->getZOrder() : 0, node ? node->getTag() : 0); }

void Widget::addNode(CCNode* node, int zOrder) { addNode(node, zOrder, node ? node->getTag() : 0); }

void Widget::addNode(CCNode* node, int zOrder, int tag) {
    CCNode::addChild(node, zOrder, tag);
    if (node && node->getParent() == this && !m_pNodes->containsObject(node)) m_pNodes->addObject(node);
}

CCNode* Widget::getNodeByTag(int tag) {
    for (CCObject* object : m_pNodes->objects()) {
        CCNode* node = static_cast<CCNode*>(object);
        if (node->getTag() == tag) return node;
    }
    return nullptr;
}

void Widget::removeNode(CCNode* node) {
    if (!node || !m_pNodes->containsObject(node)) return;
    removeChild(node, true);
}

void Widget::removeNodeByTag(int tag) {
    CCNode* node = getNodeByTag(tag);
    if (!node) {
        CCLog("cocos2d: Widget: no node with the tag %d", tag);
        return;
    }
    removeNode(node);
}

void Widget::removeAllNodes() {
    CCArray* nodes = CCArray::createWithArray(m_pNodes);
    for (CCObject* object : nodes->objects()) {
        CCNode* node = static_cast<CCNode*>(object);
        if (node->getParent() == this) CCNode::removeChild(node, true);
    }
    m_pNodes->removeObjectsInArray(nodes);
}

void Widget::addRenderer(CCNode* renderer, int zOrder) { CCNode::addChild(renderer, zOrder, -1); }

void Widget::removeRenderer(CCNode* renderer) {
    if (renderer && renderer->getParent() == this) CCNode::removeChild(renderer, true);
}

Widget* Widget::getWidgetParent() { return dynamic_cast<Widget*>(getParent()); }

// ---- position and size ----

void Widget::setPosition(const CCPoint& pos) {
    if (m_bRunning) {
        if (Widget* parent = getWidgetParent()) {
            const CCSize parentSize = parent->getSize();
            if (parentSize.width <= 0 || parentSize.height <= 0) {
                m_positionPercent = CCPointZero;
            } else {
                m_positionPercent = CCPoint(pos.x / parentSize.width, pos.y / parentSize.height);
            }
        }
    }
    CCNode::setPosition(pos);
}

void Widget::setPositionPercent(const CCPoint& percent) {
    m_positionPercent = percent;
    if (m_bRunning) {
        if (Widget* parent = getWidgetParent()) {
            const CCSize parentSize = parent->getSize();
            setPosition(CCPoint(parentSize.width * percent.x, parentSize.height * percent.y));
        }
    }
}

namespace {

// The size a widget's percentages refer to: its widget parent's, else its
// parent node's content size.
CCSize parentSizeOf(Widget* widget) {
    if (Widget* parent = widget->getWidgetParent()) return parent->getLayoutSize();
    if (CCNode* parent = widget->getParent()) return parent->getContentSize();
    return CCSizeZero;
}

}  // namespace

void Widget::setSize(const CCSize& size) {
    m_customSize = size;
    m_size = m_bIgnoreSize ? getContentSize() : size;
    if (m_bRunning) {
        const CCSize parentSize = parentSizeOf(this);
        m_sizePercent = CCPoint(parentSize.width > 0 ? m_customSize.width / parentSize.width : 0,
                                parentSize.height > 0 ? m_customSize.height / parentSize.height : 0);
    }
    onSizeChanged();
}

void Widget::setSizePercent(const CCPoint& percent) {
    m_sizePercent = percent;
    CCSize customSize = m_customSize;
    if (m_bRunning) {
        const CCSize parentSize = parentSizeOf(this);
        customSize = CCSize(parentSize.width * percent.x, parentSize.height * percent.y);
    }
    m_size = m_bIgnoreSize ? getContentSize() : customSize;
    m_customSize = customSize;
    onSizeChanged();
}

void Widget::updateSizeAndPosition() { updateSizeAndPosition(parentSizeOf(this)); }

void Widget::updateSizeAndPosition(const CCSize& parentSize) {
    switch (m_eSizeType) {
        case SIZE_ABSOLUTE:
            m_size = m_bIgnoreSize ? getContentSize() : m_customSize;
            m_sizePercent = CCPoint(parentSize.width > 0 ? m_customSize.width / parentSize.width : 0,
                                    parentSize.height > 0 ? m_customSize.height / parentSize.height : 0);
            break;
        case SIZE_PERCENT: {
            const CCSize customSize(parentSize.width * m_sizePercent.x, parentSize.height * m_sizePercent.y);
            m_size = m_bIgnoreSize ? getContentSize() : customSize;
            m_customSize = customSize;
            break;
        }
    }
    onSizeChanged();
    CCPoint position = getPosition();
    switch (m_ePositionType) {
        case POSITION_ABSOLUTE:
            if (parentSize.width <= 0 || parentSize.height <= 0) {
                m_positionPercent = CCPointZero;
            } else {
                m_positionPercent = CCPoint(position.x / parentSize.width, position.y / parentSize.height);
            }
            break;
        case POSITION_PERCENT:
            position = CCPoint(parentSize.width * m_positionPercent.x, parentSize.height * m_positionPercent.y);
            break;
    }
    setPosition(position);
}

const CCSize& Widget::getContentSize() const { return CCNode::getContentSize(); }

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    // A nine-sliced image always takes the widget size.
    if (m_bScale9Enabled && ignore) return;
    m_bPrevIgnoreSize = ignore;
    if (m_bIgnoreSize == ignore) return;
    m_bIgnoreSize = ignore;
    m_size = m_bIgnoreSize ? getContentSize() : m_customSize;
    onSizeChanged();
}

void Widget::onSizeChanged() {
    WidgetSnapshot children(getChildren());
    for (Widget* child : children) child->updateSizeAndPosition();
}

CCPoint Widget::getWorldPosition() { return convertToWorldSpace(CCPointZero); }

// ---- layout parameters ----

void Widget::setLayoutParameter(LayoutParameter* parameter) {
    if (!parameter) return;
    const int type = parameter->getLayoutType();
    parameter->retain();
    auto it = m_layoutParameters.find(type);
    if (it != m_layoutParameters.end()) {
        it->second->release();
        it->second = parameter;
    } else {
        m_layoutParameters[type] = parameter;
    }
}

LayoutParameter* Widget::getLayoutParameter(LayoutParameterType type) {
    auto it = m_layoutParameters.find(type);
    return it == m_layoutParameters.end() ? nullptr : it->second;
}

CCPoint Widget::doLayoutPosition(const CCPoint& p) {
    Widget* parent = getWidgetParent();
    if (!parent) return p;
    auto* parameter = dynamic_cast<RelativeLayoutParameter*>(getLayoutParameter(LAYOUT_PARAMETER_RELATIVE));
    if (!parameter) return p;
    Widget* relative = nullptr;
    const char* relativeName = parameter->getRelativeToWidgetName();
    if (relativeName[0] != '\0') relative = UIHelper::seekWidgetByRelativeName(parent, relativeName);
    detail::RelativeBox box{};
    if (relative) {
        box = detail::RelativeBox{relative->getLeftInParent(), relative->getBottomInParent(), relative->getSize().width,
                                  relative->getSize().height};
    }
    return detail::relativePosition(parameter->getAlign(), parent->getSize(), m_size, getAnchorPoint(),
                                    relative ? &box : nullptr, parameter->getMargin());
}

// ---- touch phases ----

bool Widget::onTouchBegan(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    m_bHitted = false;
    if (!m_bEnabled) return false;
    if (m_bTouchEnabled) {
        m_touchStartPos = touch->getLocation();
        m_bHitted = hitTest(m_touchStartPos) && clippingParentAreaContainPoint(m_touchStartPos);
    }
    if (!m_bHitted) return false;
    retain();
    setFocused(true);
    if (Widget* parent = getWidgetParent()) parent->checkChildInfo(0, this, m_touchStartPos);
    pushDownEvent();
    const bool claimed = !m_bTouchPassed;
    release();
    return claimed;
}

void Widget::onTouchMoved(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    retain();
    m_touchMovePos = touch->getLocation();
    setFocused(hitTest(m_touchMovePos));
    if (Widget* parent = getWidgetParent()) parent->checkChildInfo(1, this, m_touchMovePos);
    moveEvent();
    release();
}

void Widget::onTouchEnded(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(event);
    retain();
    m_touchEndPos = touch->getLocation();
    const bool focused = m_bFocus;
    setFocused(false);
    if (Widget* parent = getWidgetParent()) parent->checkChildInfo(2, this, m_touchEndPos);
    if (focused) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
    release();
}

void Widget::onTouchCancelled(CCTouch* touch, CCEvent* event) {
    CC_UNUSED_PARAM(touch);
    CC_UNUSED_PARAM(event);
    retain();
    setFocused(false);
    cancelUpEvent();
    release();
}

// ---- hit tests ----

bool Widget::hitTest(const CCPoint& pt) {
    // The widget's rectangle in node space: its anchor sits at the anchor
    // point of the node's content (the origin when the content is empty).
    const CCPoint nsp = convertToNodeSpace(pt);
    const CCPoint& anchor = getAnchorPoint();
    const CCPoint& anchorInPoints = getAnchorPointInPoints();
    const float x = anchorInPoints.x - anchor.x * m_size.width;
    const float y = anchorInPoints.y - anchor.y * m_size.height;
    return nsp.x >= x && nsp.x <= x + m_size.width && nsp.y >= y && nsp.y <= y + m_size.height;
}

bool Widget::clippingParentAreaContainPoint(const CCPoint& pt) {
    m_bAffectByClipping = false;
    Layout* clippingParent = nullptr;
    for (Widget* parent = getWidgetParent(); parent; parent = parent->getWidgetParent()) {
        Layout* layout = dynamic_cast<Layout*>(parent);
        if (layout && layout->isClippingEnabled()) {
            m_bAffectByClipping = true;
            clippingParent = layout;
            break;
        }
    }
    if (!clippingParent) return true;
    return clippingParent->hitTest(pt) && clippingParent->clippingParentAreaContainPoint(pt);
}

void Widget::checkChildInfo(int handleState, Widget* sender, const CCPoint& touchPoint) {
    if (Widget* parent = getWidgetParent()) parent->checkChildInfo(handleState, sender, touchPoint);
}

void Widget::addTouchEventListener(CCObject* target, SEL_TouchEvent selector) {
    m_pTouchEventListener = target;
    m_pfnTouchEventSelector = selector;
}

// ---- events ----

void Widget::executeScriptEvent(const char* eventName, const char* className) {
    m_scriptHandler.executeEvent(eventName, this, className);
}

void Widget::executeScriptEventWithArgs(CCArray* args) { m_scriptHandler.executeEventWithArgs(args); }

namespace {

void raiseTouchEvent(Widget* widget, CCObject* listener, SEL_TouchEvent selector, TouchEventType type,
                     void (Widget::*script)(const char*, const char*)) {
    widget->retain();
    if (listener && selector) (listener->*selector)(widget, type);
    (widget->*script)(ScriptEvent[type], "Widget");
    widget->release();
}

}  // namespace

void Widget::pushDownEvent() {
    raiseTouchEvent(this, m_pTouchEventListener, m_pfnTouchEventSelector, TOUCH_EVENT_BEGAN,
                    &Widget::executeScriptEvent);
}

void Widget::moveEvent() {
    raiseTouchEvent(this, m_pTouchEventListener, m_pfnTouchEventSelector, TOUCH_EVENT_MOVED,
                    &Widget::executeScriptEvent);
}

void Widget::releaseUpEvent() {
    raiseTouchEvent(this, m_pTouchEventListener, m_pfnTouchEventSelector, TOUCH_EVENT_ENDED,
                    &Widget::executeScriptEvent);
}

void Widget::cancelUpEvent() {
    raiseTouchEvent(this, m_pTouchEventListener, m_pfnTouchEventSelector, TOUCH_EVENT_CANCELED,
                    &Widget::executeScriptEvent);
}

// ---- look ----

void Widget::setFlipX(bool flipX) {
    m_bFlippedX = flipX;
    updateFlippedX();
}

void Widget::setFlipY(bool flipY) {
    m_bFlippedY = flipY;
    updateFlippedY();
}

void Widget::setAnchorPoint(const CCPoint& pt) { CCNode::setAnchorPoint(pt); }

void Widget::setColor(const ccColor3B& color) {
    m_realColor = m_displayedColor = color;
    ccColor3B parentColor = ccWHITE;
    if (m_bCascadeColorEnabled) {
        auto* parent = dynamic_cast<CCRGBAProtocol*>(getParent());
        if (parent && parent->isCascadeColorEnabled()) parentColor = parent->getDisplayedColor();
    }
    updateDisplayedColor(parentColor);
}

void Widget::updateDisplayedColor(const ccColor3B& parentColor) {
    m_displayedColor.r = times(m_realColor.r, parentColor.r);
    m_displayedColor.g = times(m_realColor.g, parentColor.g);
    m_displayedColor.b = times(m_realColor.b, parentColor.b);
    updateTextureColor();
    if (!m_bCascadeColorEnabled) return;
    WidgetSnapshot children(m_pWidgetChildren);
    for (Widget* child : children) child->updateDisplayedColor(m_displayedColor);
    for (CCObject* object : m_pNodes->objects()) {
        if (auto* rgba = detail::rgbaOf(object)) rgba->updateDisplayedColor(m_displayedColor);
    }
}

void Widget::setCascadeColorEnabled(bool enabled) {
    if (m_bCascadeColorEnabled == enabled) return;
    m_bCascadeColorEnabled = enabled;
    setColor(m_realColor);
}

void Widget::setOpacity(GLubyte opacity) {
    m_cRealOpacity = m_cDisplayedOpacity = opacity;
    GLubyte parentOpacity = 255;
    if (m_bCascadeOpacityEnabled) {
        auto* parent = dynamic_cast<CCRGBAProtocol*>(getParent());
        if (parent && parent->isCascadeOpacityEnabled()) parentOpacity = parent->getDisplayedOpacity();
    }
    updateDisplayedOpacity(parentOpacity);
}

void Widget::updateDisplayedOpacity(GLubyte parentOpacity) {
    m_cDisplayedOpacity = times(m_cRealOpacity, parentOpacity);
    updateTextureOpacity();
    if (!m_bCascadeOpacityEnabled) return;
    WidgetSnapshot children(m_pWidgetChildren);
    for (Widget* child : children) child->updateDisplayedOpacity(m_cDisplayedOpacity);
    for (CCObject* object : m_pNodes->objects()) {
        if (auto* rgba = detail::rgbaOf(object)) rgba->updateDisplayedOpacity(m_cDisplayedOpacity);
    }
}

void Widget::setCascadeOpacityEnabled(bool enabled) {
    if (m_bCascadeOpacityEnabled == enabled) return;
    m_bCascadeOpacityEnabled = enabled;
    setOpacity(m_cRealOpacity);
}

void Widget::updateColorToRenderer(CCNode* renderer) {
    if (auto* rgba = detail::rgbaOf(renderer)) rgba->setColor(m_displayedColor);
}

void Widget::updateOpacityToRenderer(CCNode* renderer) {
    if (auto* rgba = detail::rgbaOf(renderer)) rgba->setOpacity(m_cDisplayedOpacity);
}

void Widget::fitRendererToSize(CCNode* renderer, const CCSize& natural, float* scaleX, float* scaleY) {
    float x = 1;
    float y = 1;
    if (auto* scale9 = detail::scale9Of(renderer)) {
        scale9->setPreferredSize(m_size);
    } else if (natural.width <= 0 || natural.height <= 0) {
        renderer->setScale(1.0f);
        return;
    } else {
        x = m_size.width / natural.width;
        y = m_size.height / natural.height;
        renderer->setScaleX(x);
        renderer->setScaleY(y);
    }
    if (scaleX) *scaleX = x;
    if (scaleY) *scaleY = y;
}

void Widget::applyScale9SizeRule() {
    if (m_bScale9Enabled) {
        const bool ignoreBefore = m_bIgnoreSize;
        ignoreContentAdaptWithSize(false);
        m_bPrevIgnoreSize = ignoreBefore;
    } else {
        ignoreContentAdaptWithSize(m_bPrevIgnoreSize);
    }
}

void Widget::updateRGBAToRenderer(CCNode* renderer) {
    if (auto* rgba = detail::rgbaOf(renderer)) {
        rgba->setColor(m_displayedColor);
        rgba->setOpacity(m_cDisplayedOpacity);
    }
}

// ---- identity and cloning ----

std::string Widget::getDescription() const { return "Widget"; }

Widget* Widget::createCloneInstance() { return Widget::create(); }

void Widget::copySpecialProperties(Widget* model) { CC_UNUSED_PARAM(model); }

void Widget::copyClonedWidgetChildren(Widget* model) {
    WidgetSnapshot children(model->getChildren());
    for (Widget* child : children) {
        if (Widget* copy = child->clone()) addChild(copy);
    }
}

Widget* Widget::clone() {
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    copy->copyProperties(this);
    copy->copyClonedWidgetChildren(this);
    return copy;
}

void Widget::copyProperties(Widget* model) {
    // Touch control and touch passed keep their defaults in a clone.
    setEnabled(model->isEnabled());
    setVisible(model->isVisible());
    setBright(model->isBright());
    setTouchEnabled(model->isTouchEnabled());
    setZOrder(model->getZOrder());
    setTag(model->getTag());
    setName(model->getName());
    setActionTag(model->getActionTag());
    m_bIgnoreSize = model->m_bIgnoreSize;
    m_size = model->m_size;
    m_customSize = model->m_customSize;
    copySpecialProperties(model);
    m_eSizeType = model->m_eSizeType;
    m_sizePercent = model->m_sizePercent;
    m_ePositionType = model->m_ePositionType;
    m_positionPercent = model->m_positionPercent;
    setPosition(model->getPosition());
    setAnchorPoint(model->getAnchorPoint());
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setRotation(model->getRotation());
    setRotationX(model->getRotationX());
    setRotationY(model->getRotationY());
    setFlipX(model->isFlipX());
    setFlipY(model->isFlipY());
    setColor(model->getColor());
    setOpacity(model->getOpacity());
    setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
    setCascadeColorEnabled(model->isCascadeColorEnabled());
    onSizeChanged();
    for (auto& entry : model->m_layoutParameters) setLayoutParameter(entry.second->clone());
}

}  // namespace ui
}  // namespace cocos2d
