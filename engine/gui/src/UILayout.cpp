#include "engine/gui/UILayout.h"

#include <vector>

#include "engine/CCAffineTransform.h"
#include "engine/CCLayer.h"
#include "engine/CCSprite.h"
#include "engine/scissor_clip.h"
#include "engine/gui/CCScale9Sprite.h"
#include "engine/gui/UIHelper.h"
#include "relative_align.h"
#include "renderer_util.h"
#include "ui_draw.h"
#include "widget_snapshot.h"

namespace cocos2d {
namespace ui {

namespace {

// Below the children and the image: the colour; then the image.
constexpr int kBackGroundColorZ = -2;
constexpr int kBackGroundImageZ = -1;

void plainVisit(CCNode* node) { node->CCNode::visit(); }

}  // namespace

Layout::Layout() { m_eWidgetType = WidgetTypeContainer; }

Layout::~Layout() = default;

bool Layout::init() {
    if (!CCNode::init()) return false;
    if (!m_pWidgetChildren) m_pWidgetChildren = new CCArray();
    if (!m_pNodes) m_pNodes = new CCArray();
    initRenderer();
    setBright(true);
    ignoreContentAdaptWithSize(false);
    setSize(CCSizeZero);
    setAnchorPoint(CCPointZero);
    return true;
}

void Layout::initRenderer() {}

std::string Layout::getDescription() const { return "Layout"; }

// ---- children ----

void Layout::addChild(CCNode* child) { Widget::addChild(child); }

void Layout::addChild(CCNode* child, int zOrder) { Widget::addChild(child, zOrder); }

void Layout::addChild(CCNode* child, int zOrder, int tag) {
    Widget::addChild(child, zOrder, tag);
    m_bDoLayoutDirty = true;
}

void Layout::removeChild(CCNode* child) { removeChild(child, true); }

void Layout::removeChild(CCNode* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    m_bDoLayoutDirty = true;
}

void Layout::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Layout::removeAllChildrenWithCleanup(bool cleanup) {
    Widget::removeAllChildrenWithCleanup(cleanup);
    m_bDoLayoutDirty = true;
}

void Layout::sortAllChildren() {
    Widget::sortAllChildren();
    doLayout();
}

// ---- drawing ----

void Layout::visit() {
    if (!m_bVisible) return;
    if (!m_bClippingEnabled) {
        CCNode::visit();
        return;
    }
    switch (m_eClippingType) {
        case LAYOUT_CLIPPING_STENCIL:
            stencilClippingVisit();
            break;
        case LAYOUT_CLIPPING_SCISSOR:
            scissorClippingVisit();
            break;
    }
}

void Layout::stencilClippingVisit() { detail::visitStencilClipped(this, m_size, plainVisit); }

void Layout::scissorClippingVisit() { visitScissorClipped(this, getClippingRect(), plainVisit); }

CCRect Layout::getClippingRect() {
    // Content and widget size agree for a layout: its rectangle starts at
    // the node's origin.
    return CCRectApplyAffineTransform(CCRect(0, 0, m_size.width, m_size.height), nodeToWorldTransform());
}

void Layout::setClippingEnabled(bool enabled) { m_bClippingEnabled = enabled; }

void Layout::setClippingType(LayoutClippingType type) { m_eClippingType = type; }

// ---- size ----

void Layout::onSizeChanged() {
    Widget::onSizeChanged();
    CCNode::setContentSize(m_size);
    m_bDoLayoutDirty = true;
    updateBackGroundImageSize();
    if (m_pColorRender) m_pColorRender->setContentSize(m_size);
    if (m_pGradientRender) m_pGradientRender->setContentSize(m_size);
}

// ---- background image ----

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    if (m_bBackGroundScale9Enabled == enabled) return;
    if (m_pBackGroundImage) {
        removeRenderer(m_pBackGroundImage);
        m_pBackGroundImage = nullptr;
    }
    m_bBackGroundScale9Enabled = enabled;
    if (m_strBackGroundImageFileName.empty()) return;
    setBackGroundImage(m_strBackGroundImageFileName.c_str(), m_eBGImageTexType);
    setBackGroundImageCapInsets(m_backGroundImageCapInsets);
}

void Layout::addBackGroundImage() {
    m_pBackGroundImage = detail::makeRenderer(m_bBackGroundScale9Enabled);
    addRenderer(m_pBackGroundImage, kBackGroundImageZ);
    updateBackGroundImageSize();
}

void Layout::setBackGroundImage(const char* fileName, TextureResType texType) {
    if (!fileName || !*fileName) return;
    if (!m_pBackGroundImage) addBackGroundImage();
    m_strBackGroundImageFileName = fileName;
    m_eBGImageTexType = texType;
    detail::loadTexture(m_pBackGroundImage, fileName, texType);
    m_backGroundImageTextureSize = detail::textureSizeOf(m_pBackGroundImage);
    updateBackGroundImageSize();
    updateBackGroundImageRGBA();
}

void Layout::setBackGroundImageCapInsets(const CCRect& capInsets) {
    m_backGroundImageCapInsets = capInsets;
    if (detail::setRendererCapInsets(m_pBackGroundImage, capInsets)) updateBackGroundImageSize();
}

void Layout::removeBackGroundImage() {
    if (!m_pBackGroundImage) return;
    removeRenderer(m_pBackGroundImage);
    m_pBackGroundImage = nullptr;
    m_strBackGroundImageFileName.clear();
    m_backGroundImageTextureSize = CCSizeZero;
}

void Layout::updateBackGroundImageSize() {
    // At the centre; a nine-slice image covers the layout, a sprite keeps its size.
    if (!m_pBackGroundImage) return;
    m_pBackGroundImage->setPosition(CCPoint(m_size.width / 2, m_size.height / 2));
    if (auto* scale9 = dynamic_cast<extension::CCScale9Sprite*>(m_pBackGroundImage)) {
        scale9->setPreferredSize(m_size);
    }
}

void Layout::updateBackGroundImageRGBA() {
    if (m_pBackGroundImage) updateRGBAToRenderer(m_pBackGroundImage);
}

// ---- background colour ----

void Layout::setBackGroundColorType(LayoutBackGroundColorType type) {
    if (m_eColorType == type) return;
    if (m_pColorRender) {
        removeRenderer(m_pColorRender);
        m_pColorRender = nullptr;
    }
    if (m_pGradientRender) {
        removeRenderer(m_pGradientRender);
        m_pGradientRender = nullptr;
    }
    m_eColorType = type;
    switch (type) {
        case LAYOUT_COLOR_NONE:
            break;
        case LAYOUT_COLOR_SOLID:
            m_pColorRender = CCLayerColor::create(ccc4(m_cColor.r, m_cColor.g, m_cColor.b, m_cOpacity));
            m_pColorRender->setContentSize(m_size);
            addRenderer(m_pColorRender, kBackGroundColorZ);
            break;
        case LAYOUT_COLOR_GRADIENT:
            m_pGradientRender =
                CCLayerGradient::create(ccc4(m_gStartColor.r, m_gStartColor.g, m_gStartColor.b, 255),
                                        ccc4(m_gEndColor.r, m_gEndColor.g, m_gEndColor.b, 255), m_alongVector);
            m_pGradientRender->setContentSize(m_size);
            m_pGradientRender->setOpacity(m_cOpacity);
            addRenderer(m_pGradientRender, kBackGroundColorZ);
            break;
    }
}

void Layout::setBackGroundColor(const ccColor3B& color) {
    m_cColor = color;
    if (m_pColorRender) m_pColorRender->setColor(color);
}

void Layout::setBackGroundColor(const ccColor3B& startColor, const ccColor3B& endColor) {
    m_gStartColor = startColor;
    m_gEndColor = endColor;
    if (m_pGradientRender) {
        m_pGradientRender->setStartColor(startColor);
        m_pGradientRender->setEndColor(endColor);
    }
}

void Layout::setBackGroundColorOpacity(GLubyte opacity) {
    m_cOpacity = opacity;
    if (m_pColorRender) m_pColorRender->setOpacity(opacity);
    if (m_pGradientRender) m_pGradientRender->setOpacity(opacity);
}

void Layout::setBackGroundColorVector(const CCPoint& vector) {
    m_alongVector = vector;
    if (m_pGradientRender) m_pGradientRender->setVector(vector);
}

void Layout::updateTextureColor() {
    if (m_pBackGroundImage) updateColorToRenderer(m_pBackGroundImage);
}

void Layout::updateTextureOpacity() {
    if (m_pBackGroundImage) updateOpacityToRenderer(m_pBackGroundImage);
}

void Layout::updateTextureRGBA() { updateBackGroundImageRGBA(); }

// ---- layout ----

void Layout::setLayoutType(LayoutType type) {
    m_eLayoutType = type;
    m_bDoLayoutDirty = true;
}

void Layout::doLayout() {
    if (!m_bDoLayoutDirty) return;
    m_bDoLayoutDirty = false;
    switch (m_eLayoutType) {
        case LAYOUT_ABSOLUTE:
            break;
        case LAYOUT_LINEAR_VERTICAL:
            doLayoutLinearVertical();
            break;
        case LAYOUT_LINEAR_HORIZONTAL:
            doLayoutLinearHorizontal();
            break;
        case LAYOUT_RELATIVE:
            doLayoutRelative();
            break;
    }
}

void Layout::doLayoutLinearVertical() {
    const CCSize layoutSize = getSize();
    float topBoundary = layoutSize.height;
    WidgetSnapshot children(getChildren());
    for (Widget* child : children) {
        auto* parameter = dynamic_cast<LinearLayoutParameter*>(child->getLayoutParameter(LAYOUT_PARAMETER_LINEAR));
        if (!parameter) continue;
        const CCPoint anchor = child->getAnchorPoint();
        const CCSize size = child->getSize();
        float x = anchor.x * size.width;
        float y = topBoundary - (1 - anchor.y) * size.height;
        switch (parameter->getGravity()) {
            case LINEAR_GRAVITY_RIGHT:
                x = layoutSize.width - (1 - anchor.x) * size.width;
                break;
            case LINEAR_GRAVITY_CENTER_HORIZONTAL:
                x = layoutSize.width / 2 - size.width * (0.5f - anchor.x);
                break;
            default:
                break;
        }
        const Margin& margin = parameter->getMargin();
        x += margin.left;
        y -= margin.top;
        child->setPosition(CCPoint(x, y));
        topBoundary = child->getBottomInParent() - margin.bottom;
    }
}

void Layout::doLayoutLinearHorizontal() {
    const CCSize layoutSize = getSize();
    float leftBoundary = 0;
    WidgetSnapshot children(getChildren());
    for (Widget* child : children) {
        auto* parameter = dynamic_cast<LinearLayoutParameter*>(child->getLayoutParameter(LAYOUT_PARAMETER_LINEAR));
        if (!parameter) continue;
        const CCPoint anchor = child->getAnchorPoint();
        const CCSize size = child->getSize();
        float x = leftBoundary + anchor.x * size.width;
        float y = layoutSize.height - (1 - anchor.y) * size.height;
        switch (parameter->getGravity()) {
            case LINEAR_GRAVITY_BOTTOM:
                y = anchor.y * size.height;
                break;
            case LINEAR_GRAVITY_CENTER_VERTICAL:
                y = layoutSize.height / 2 - size.height * (0.5f - anchor.y);
                break;
            default:
                break;
        }
        const Margin& margin = parameter->getMargin();
        x += margin.left;
        y -= margin.top;
        child->setPosition(CCPoint(x, y));
        leftBoundary = child->getRightInParent() + margin.right;
    }
}

void Layout::doLayoutRelative() {
    const CCSize layoutSize = getSize();
    WidgetSnapshot children(getChildren());
    std::vector<std::pair<Widget*, RelativeLayoutParameter*>> pending;
    for (Widget* child : children) {
        auto* parameter = dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE));
        if (!parameter) continue;
        parameter->m_bPut = false;
        pending.emplace_back(child, parameter);
    }
    // A child placed against a sibling waits until the sibling is placed. A
    // round that places nothing (siblings naming each other) places the
    // rest against where their siblings stand now.
    bool waitForSiblings = true;
    while (!pending.empty()) {
        bool placedAny = false;
        for (auto& [child, parameter] : pending) {
            if (parameter->m_bPut) continue;
            Widget* relative = nullptr;
            const char* relativeName = parameter->getRelativeToWidgetName();
            if (relativeName[0] != '\0') relative = UIHelper::seekWidgetByRelativeName(this, relativeName);
            const int align = parameter->getAlign();
            if (relative && waitForSiblings && align >= RELATIVE_LOCATION_ABOVE_LEFTALIGN) {
                auto* relativeParameter =
                    dynamic_cast<RelativeLayoutParameter*>(relative->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE));
                if (relativeParameter && relative != child && !relativeParameter->m_bPut) continue;
            }
            detail::RelativeBox box{};
            if (relative) {
                box = detail::RelativeBox{relative->getLeftInParent(), relative->getBottomInParent(),
                                          relative->getSize().width, relative->getSize().height};
            }
            child->setPosition(detail::relativePosition(align, layoutSize, child->getSize(), child->getAnchorPoint(),
                                                        relative ? &box : nullptr, parameter->getMargin()));
            parameter->m_bPut = true;
            placedAny = true;
        }
        std::vector<std::pair<Widget*, RelativeLayoutParameter*>> rest;
        for (auto& entry : pending) {
            if (!entry.second->m_bPut) rest.push_back(entry);
        }
        pending.swap(rest);
        if (!placedAny) waitForSiblings = false;
    }
}

// ---- cloning ----

Widget* Layout::createCloneInstance() { return Layout::create(); }

void Layout::copySpecialProperties(Widget* widget) {
    Layout* model = dynamic_cast<Layout*>(widget);
    if (!model) return;
    setBackGroundImageScale9Enabled(model->m_bBackGroundScale9Enabled);
    setBackGroundImage(model->m_strBackGroundImageFileName.c_str(), model->m_eBGImageTexType);
    setBackGroundImageCapInsets(model->m_backGroundImageCapInsets);
    setBackGroundColorType(model->m_eColorType);
    setBackGroundColor(model->m_cColor);
    setBackGroundColor(model->m_gStartColor, model->m_gEndColor);
    setBackGroundColorOpacity(model->m_cOpacity);
    setBackGroundColorVector(model->m_alongVector);
    setLayoutType(model->m_eLayoutType);
    setClippingEnabled(model->m_bClippingEnabled);
    setClippingType(model->m_eClippingType);
}

}  // namespace ui
}  // namespace cocos2d
