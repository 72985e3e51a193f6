// The widget base without drawing: children and plain nodes, sizes and
// percentages, hit tests with anchors and clipping parents, colour passed
// to renderers, cloning and the searches.
#include <gtest/gtest.h>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCSprite.h"
#include "engine/gui/UIHelper.h"
#include "engine/gui/UIImageView.h"
#include "engine/gui/UILayout.h"

using namespace cocos2d;
using namespace cocos2d::ui;

namespace {

class WidgetTest : public ::testing::Test {
protected:
    void TearDown() override { CCPoolManager::sharedPoolManager()->pop(); }

    static Widget* sized(const CCSize& size) {
        Widget* w = Widget::create();
        w->ignoreContentAdaptWithSize(false);
        w->setSize(size);
        return w;
    }
};

TEST_F(WidgetTest, WidgetChildrenAreKeptApartFromRenderersAndPlainNodes) {
    ImageView* image = ImageView::create();
    const unsigned int renderers = image->CCNode::getChildrenCount();
    EXPECT_EQ(1u, renderers);
    Widget* a = Widget::create();
    Widget* b = Widget::create();
    CCNode* plain = CCNode::create();
    image->addChild(a, 2);
    image->addChild(b, 1);
    image->addChild(plain, 0, 7);
    EXPECT_EQ(2u, image->getChildrenCount());
    // Sorted by z-order: b then a.
    ASSERT_EQ(2u, image->getChildren()->count());
    EXPECT_EQ(b, image->getChildren()->objectAtIndex(0));
    EXPECT_EQ(a, image->getChildren()->objectAtIndex(1));
    EXPECT_EQ(plain, image->getNodeByTag(7));
    a->setZOrder(0);
    EXPECT_EQ(a, image->getChildren()->objectAtIndex(0));

    image->removeAllChildren();
    EXPECT_EQ(0u, image->getChildrenCount());
    EXPECT_EQ(nullptr, image->getNodeByTag(7));
    EXPECT_EQ(nullptr, plain->getParent());
    EXPECT_EQ(renderers, image->CCNode::getChildrenCount()) << "the renderer stays";
    EXPECT_NE(nullptr, image->getVirtualRenderer()->getParent());
}

TEST_F(WidgetTest, AWidgetWithAParentIsNotAddedTwice) {
    Widget* parent = Widget::create();
    Widget* other = Widget::create();
    Widget* child = Widget::create();
    parent->addChild(child);
    other->addChild(child);
    EXPECT_EQ(parent, child->getParent());
    EXPECT_EQ(0u, other->getChildrenCount());
    parent->removeChild(child);
    EXPECT_EQ(0u, parent->getChildrenCount());
    EXPECT_EQ(nullptr, child->getParent());
}

TEST_F(WidgetTest, PercentSizesAndPositionsFollowTheParentOnEntering) {
    Layout* parent = Layout::create();
    parent->setSize(CCSize(200, 100));
    Widget* child = sized(CCSize(10, 10));
    child->setSizeType(SIZE_PERCENT);
    child->setSizePercent(CCPoint(0.5f, 0.25f));
    child->setPositionType(POSITION_PERCENT);
    child->setPositionPercent(CCPoint(0.5f, 0.5f));
    parent->addChild(child);
    parent->onEnter();
    EXPECT_EQ(CCSize(100, 25), child->getSize());
    EXPECT_EQ(CCPoint(100, 50), child->getPosition());
    // While running, the parent's size change re-places the child.
    parent->setSize(CCSize(400, 200));
    EXPECT_EQ(CCSize(200, 50), child->getSize());
    EXPECT_EQ(CCPoint(200, 100), child->getPosition());
    // An absolute position keeps its percentage up to date.
    child->setPositionType(POSITION_ABSOLUTE);
    child->setPosition(CCPoint(100, 50));
    EXPECT_EQ(CCPoint(0.25f, 0.25f), child->getPositionPercent());
    parent->onExit();
}

TEST_F(WidgetTest, TheEdgesInTheParentComeFromAnchorAndSize) {
    Widget* w = sized(CCSize(40, 20));
    w->setAnchorPoint(CCPoint(0.25f, 0.5f));
    w->setPosition(CCPoint(100, 50));
    EXPECT_FLOAT_EQ(90, w->getLeftInParent());
    EXPECT_FLOAT_EQ(130, w->getRightInParent());
    EXPECT_FLOAT_EQ(40, w->getBottomInParent());
    EXPECT_FLOAT_EQ(60, w->getTopInParent());
}

TEST_F(WidgetTest, HitTestCoversTheRectangleEdgesIncluded) {
    struct Row {
        CCPoint anchor;
        CCPoint in, edge, out;
    } rows[] = {
        {{0.5f, 0.5f}, {100, 50}, {120, 60}, {120.5f, 50}},
        {{0, 0}, {101, 51}, {100, 50}, {99.5f, 50}},
        {{1, 1}, {99, 49}, {60, 30}, {100, 50.5f}},
    };
    for (const Row& row : rows) {
        Widget* w = sized(CCSize(40, 20));
        w->setAnchorPoint(row.anchor);
        w->setPosition(CCPoint(100, 50));
        EXPECT_TRUE(w->hitTest(row.in));
        EXPECT_TRUE(w->hitTest(row.edge));
        EXPECT_FALSE(w->hitTest(row.out));
    }
    // A layout's rectangle starts at its bottom left corner whatever its
    // anchor: its content is its size.
    Layout* layout = Layout::create();
    layout->setSize(CCSize(40, 20));
    layout->setAnchorPoint(CCPoint(0.5f, 0.5f));
    layout->setPosition(CCPoint(100, 50));
    EXPECT_TRUE(layout->hitTest(CCPoint(81, 41)));
    EXPECT_FALSE(layout->hitTest(CCPoint(121, 50)));
}

TEST_F(WidgetTest, AClippingAncestorLimitsWhereAChildCanBeHit) {
    Layout* outer = Layout::create();
    outer->setSize(CCSize(100, 100));
    Layout* clip = Layout::create();
    clip->setSize(CCSize(50, 50));
    clip->setPosition(CCPoint(10, 10));
    outer->addChild(clip);
    Widget* child = sized(CCSize(80, 80));
    child->setAnchorPoint(CCPointZero);
    clip->addChild(child);
    EXPECT_TRUE(child->clippingParentAreaContainPoint(CCPoint(70, 70)));
    clip->setClippingEnabled(true);
    EXPECT_TRUE(child->clippingParentAreaContainPoint(CCPoint(60, 60)));
    EXPECT_FALSE(child->clippingParentAreaContainPoint(CCPoint(70, 70)));
    // Nested: the outer clip limits too.
    outer->setClippingEnabled(true);
    outer->setSize(CCSize(30, 30));
    EXPECT_FALSE(child->clippingParentAreaContainPoint(CCPoint(40, 40)));
    EXPECT_TRUE(child->clippingParentAreaContainPoint(CCPoint(20, 20)));
}

TEST_F(WidgetTest, ColourAndOpacityReachTheRendererAndCascadeWhenAsked) {
    Layout* parent = Layout::create();
    ImageView* image = ImageView::create();
    parent->addChild(image);
    auto* renderer = dynamic_cast<CCSprite*>(image->getVirtualRenderer());
    ASSERT_NE(nullptr, renderer);
    image->setColor(ccc3(200, 100, 50));
    image->setOpacity(128);
    EXPECT_TRUE(ccc3BEqual(ccc3(200, 100, 50), renderer->getColor()));
    EXPECT_EQ(128, renderer->getOpacity());
    // A cascading parent's colour and opacity combine into the child's.
    parent->setCascadeColorEnabled(true);
    parent->setCascadeOpacityEnabled(true);
    parent->setColor(ccc3(255, 0, 255));
    parent->setOpacity(128);
    EXPECT_TRUE(ccc3BEqual(ccc3(200, 0, 50), renderer->getColor()));
    EXPECT_EQ(64, renderer->getOpacity());
    EXPECT_TRUE(ccc3BEqual(ccc3(200, 100, 50), image->getColor()));
    EXPECT_EQ(128, image->getOpacity());
}

TEST_F(WidgetTest, ACloneCopiesPropertiesAndChildrenButNotTheTouchFlags) {
    Layout* model = Layout::create();
    model->setName("panel");
    model->setTag(5);
    model->setActionTag(77);
    model->setSize(CCSize(60, 30));
    model->setPosition(CCPoint(3, 4));
    model->setTouchEnabled(true);
    model->setTouchControlEnabled(false);
    model->setTouchPassedEnabled(true);
    model->setBackGroundColorType(LAYOUT_COLOR_SOLID);
    model->setBackGroundColor(ccc3(1, 2, 3));
    model->setLayoutType(LAYOUT_LINEAR_VERTICAL);
    RelativeLayoutParameter* p = RelativeLayoutParameter::create();
    p->setAlign(RELATIVE_ALIGN_PARENT_RIGHT_BOTTOM);
    p->setRelativeName("me");
    model->setLayoutParameter(p);
    Widget* child = sized(CCSize(5, 5));
    child->setName("child");
    model->addChild(child);

    auto* copy = dynamic_cast<Layout*>(model->clone());
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ("panel", copy->getName());
    EXPECT_EQ(5, copy->getTag());
    EXPECT_EQ(77, copy->getActionTag());
    EXPECT_EQ(CCSize(60, 30), copy->getSize());
    EXPECT_EQ(CCPoint(3, 4), copy->getPosition());
    EXPECT_TRUE(copy->isTouchEnabled());
    EXPECT_TRUE(copy->isTouchControlEnabled());
    EXPECT_FALSE(copy->isTouchPassedEnabled());
    EXPECT_EQ(LAYOUT_COLOR_SOLID, copy->getBackGroundColorType());
    EXPECT_TRUE(ccc3BEqual(ccc3(1, 2, 3), copy->getBackGroundColor()));
    EXPECT_EQ(LAYOUT_LINEAR_VERTICAL, copy->getLayoutType());
    auto* copiedParameter = dynamic_cast<RelativeLayoutParameter*>(copy->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE));
    ASSERT_NE(nullptr, copiedParameter);
    EXPECT_NE(p, copiedParameter);
    EXPECT_EQ(RELATIVE_ALIGN_PARENT_RIGHT_BOTTOM, copiedParameter->getAlign());
    EXPECT_STREQ("me", copiedParameter->getRelativeName());
    Widget* copiedChild = copy->getChildByName("child");
    ASSERT_NE(nullptr, copiedChild);
    EXPECT_NE(child, copiedChild);
    EXPECT_EQ(CCSize(5, 5), copiedChild->getSize());
}

TEST_F(WidgetTest, SearchesWalkTheTreeDepthFirst) {
    Widget* root = Widget::create();
    root->setName("root");
    Widget* a = Widget::create();
    a->setName("a");
    a->setTag(1);
    Widget* deep = Widget::create();
    deep->setName("deep");
    deep->setTag(2);
    deep->setActionTag(9);
    a->addChild(deep);
    root->addChild(a);
    EXPECT_EQ(root, UIHelper::seekWidgetByName(root, "root"));
    EXPECT_EQ(deep, UIHelper::seekWidgetByName(root, "deep"));
    EXPECT_EQ(nullptr, UIHelper::seekWidgetByName(root, "none"));
    EXPECT_EQ(nullptr, UIHelper::seekWidgetByName(root, nullptr));
    EXPECT_EQ(nullptr, UIHelper::seekWidgetByName(nullptr, "a"));
    EXPECT_EQ(deep, UIHelper::seekWidgetByTag(root, 2));
    EXPECT_EQ(deep, UIHelper::seekActionWidgetByActionTag(root, 9));
    // getChildByName looks at direct children only.
    EXPECT_EQ(a, root->getChildByName("a"));
    EXPECT_EQ(nullptr, root->getChildByName("deep"));
}

}  // namespace
