// Placing children: one table of relative aligns that doLayoutPosition and
// the relative layout must both follow, the linear layouts, and layouts that
// never settle.
#include <gtest/gtest.h>

#include "engine/CCAutoreleasePool.h"
#include "engine/gui/UIHelper.h"
#include "engine/gui/UILayout.h"

using namespace cocos2d;
using namespace cocos2d::ui;

namespace {

class LayoutTest : public ::testing::Test {
protected:
    void TearDown() override { CCPoolManager::sharedPoolManager()->pop(); }

    static Widget* widget(const CCSize& size, const CCPoint& anchor) {
        Widget* w = Widget::create();
        w->ignoreContentAdaptWithSize(false);
        w->setSize(size);
        w->setAnchorPoint(anchor);
        return w;
    }
    static RelativeLayoutParameter* relative(int align, const char* to, const char* name, const Margin& margin) {
        RelativeLayoutParameter* p = RelativeLayoutParameter::create();
        p->setAlign(static_cast<RelativeAlign>(align));
        p->setRelativeToWidgetName(to);
        p->setRelativeName(name);
        p->setMargin(margin);
        return p;
    }
};

// Parent 200 x 100; the widget 20 x 10 with anchor (0.25, 0.75) and margin
// left 1, top 2, right 3, bottom 4; the sibling R 40 x 20 centred at
// (100, 50): left 80, bottom 40, right 120, top 60. Without R the aligns
// 10 to 21 start from (0, 0) before the margin.
struct AlignRow {
    int align;
    float x, y;            // with R
    float xAlone, yAlone;  // without R
};
const AlignRow kAligns[] = {
    {0, 6, 95.5f, 6, 95.5f},     {1, 6, 95.5f, 6, 95.5f}, {2, 95, 95.5f, 95, 95.5f},
    {3, 182, 95.5f, 182, 95.5f}, {4, 6, 52.5f, 6, 52.5f}, {5, 95, 52.5f, 95, 52.5f},
    {6, 182, 52.5f, 182, 52.5f}, {7, 6, 11.5f, 6, 11.5f}, {8, 95, 11.5f, 95, 11.5f},
    {9, 182, 11.5f, 182, 11.5f}, {10, 86, 71.5f, 1, 4},   {11, 95, 71.5f, 0, 4},
    {12, 102, 71.5f, -3, 4},     {13, 62, 55.5f, -3, -2}, {14, 62, 52.5f, -3, 0},
    {15, 62, 51.5f, -3, 4},      {16, 126, 55.5f, 1, -2}, {17, 126, 52.5f, 1, 0},
    {18, 126, 51.5f, 1, 4},      {19, 86, 35.5f, 1, -2},  {20, 95, 35.5f, 0, -2},
    {21, 102, 35.5f, -3, -2},    {22, 0, 0, 0, 0},        {-1, 0, 0, 0, 0},
};
const Margin kMargin(1, 2, 3, 4);

TEST_F(LayoutTest, RelativeAlignsAgreeBetweenDoLayoutPositionAndTheLayout) {
    for (const AlignRow& row : kAligns) {
        for (bool withSibling : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "align " << row.align << (withSibling ? " beside R" : " alone"));
            const float x = withSibling ? row.x : row.xAlone;
            const float y = withSibling ? row.y : row.yAlone;

            Layout* parent = Layout::create();
            parent->setSize(CCSize(200, 100));
            parent->setLayoutType(LAYOUT_RELATIVE);
            // R centres itself (align 5, no margin); the widget waits for it.
            Widget* child = widget(CCSize(20, 10), CCPoint(0.25f, 0.75f));
            child->setLayoutParameter(relative(row.align, withSibling ? "R" : "", "child", kMargin));
            parent->addChild(child);
            Widget* r = widget(CCSize(40, 20), CCPoint(0.5f, 0.5f));
            r->setLayoutParameter(relative(RELATIVE_CENTER_IN_PARENT, "", "R", Margin(9, 9, 9, 9)));
            parent->addChild(r);

            parent->doLayout();
            EXPECT_EQ(CCPoint(100, 50), r->getPosition());
            EXPECT_FLOAT_EQ(x, child->getPositionX());
            EXPECT_FLOAT_EQ(y, child->getPositionY());

            // doLayoutPosition reads R where it stands and ignores p.
            const CCPoint p = child->doLayoutPosition(CCPoint(-7, -7));
            EXPECT_FLOAT_EQ(x, p.x);
            EXPECT_FLOAT_EQ(y, p.y);
        }
    }
}

TEST_F(LayoutTest, DoLayoutPositionWithoutARelativeParameterReturnsThePoint) {
    const CCPoint p(12, 34);
    Widget* orphan = widget(CCSize(20, 10), CCPoint(0.5f, 0.5f));
    orphan->setLayoutParameter(relative(RELATIVE_CENTER_IN_PARENT, "", "", kMargin));
    EXPECT_EQ(p, orphan->doLayoutPosition(p)) << "no widget parent";

    Layout* parent = Layout::create();
    parent->setSize(CCSize(200, 100));
    Widget* plain = widget(CCSize(20, 10), CCPoint(0.5f, 0.5f));
    parent->addChild(plain);
    EXPECT_EQ(p, plain->doLayoutPosition(p)) << "no parameter";
    LinearLayoutParameter* linear = LinearLayoutParameter::create();
    linear->setGravity(LINEAR_GRAVITY_RIGHT);
    plain->setLayoutParameter(linear);
    EXPECT_EQ(p, plain->doLayoutPosition(p)) << "a linear parameter";
    // A plain layout parameter of the relative type is not a relative one.
    EXPECT_EQ(nullptr, plain->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE));
}

TEST_F(LayoutTest, TheSiblingIsFoundByItsRelativeNameNotItsWidgetName) {
    Layout* parent = Layout::create();
    parent->setSize(CCSize(200, 100));
    Widget* r = widget(CCSize(40, 20), CCPoint(0.5f, 0.5f));
    r->setName("R");
    r->setPosition(CCPoint(100, 50));
    parent->addChild(r);
    Widget* child = widget(CCSize(20, 10), CCPoint(0.25f, 0.75f));
    child->setLayoutParameter(relative(RELATIVE_LOCATION_ABOVE_RIGHTALIGN, "R", "", kMargin));
    parent->addChild(child);
    EXPECT_EQ(CCPoint(-3, 4), child->doLayoutPosition(CCPointZero)) << "no sibling carries the relative name R";
    r->setLayoutParameter(relative(RELATIVE_ALIGN_NONE, "", "R", MarginZero));
    EXPECT_EQ(CCPoint(102, 71.5f), child->doLayoutPosition(CCPointZero));
    EXPECT_EQ(r, UIHelper::seekWidgetByRelativeName(parent, "R"));
    EXPECT_EQ(nullptr, UIHelper::seekWidgetByRelativeName(parent, "child"));
}

TEST_F(LayoutTest, SiblingsPlacedAgainstEachOtherStillSettle) {
    Layout* parent = Layout::create();
    parent->setSize(CCSize(200, 100));
    parent->setLayoutType(LAYOUT_RELATIVE);
    Widget* a = widget(CCSize(20, 10), CCPoint(0, 0));
    a->setPosition(CCPoint(50, 50));
    Widget* b = widget(CCSize(20, 10), CCPoint(0, 0));
    b->setPosition(CCPoint(100, 20));
    a->setLayoutParameter(relative(RELATIVE_LOCATION_RIGHT_OF_BOTTOMALIGN, "B", "A", MarginZero));
    b->setLayoutParameter(relative(RELATIVE_LOCATION_ABOVE_LEFTALIGN, "A", "B", MarginZero));
    parent->addChild(a);
    parent->addChild(b);
    // A child without a parameter stays where it is.
    Widget* c = widget(CCSize(5, 5), CCPoint(0, 0));
    c->setPosition(CCPoint(7, 8));
    parent->addChild(c);
    parent->doLayout();
    // Neither waits forever: a is placed beside b where b stood, then b above a.
    EXPECT_EQ(CCPoint(120, 20), a->getPosition());
    EXPECT_EQ(CCPoint(120, 30), b->getPosition());
    EXPECT_EQ(CCPoint(7, 8), c->getPosition());
}

TEST_F(LayoutTest, LinearLayoutsStackChildrenWithGravityAndMargins) {
    struct Row {
        LayoutType type;
        LinearGravity gravity;
        CCPoint first, second;
    } rows[] = {
        // Column from the top: x by gravity; margins left 1, top 2, bottom 4.
        {LAYOUT_LINEAR_VERTICAL, LINEAR_GRAVITY_NONE, {6, 95.5f}, {6, 79.5f}},
        {LAYOUT_LINEAR_VERTICAL, LINEAR_GRAVITY_LEFT, {6, 95.5f}, {6, 79.5f}},
        {LAYOUT_LINEAR_VERTICAL, LINEAR_GRAVITY_RIGHT, {186, 95.5f}, {186, 79.5f}},
        {LAYOUT_LINEAR_VERTICAL, LINEAR_GRAVITY_CENTER_HORIZONTAL, {96, 95.5f}, {96, 79.5f}},
        // Row from the left: y by gravity; margins left 1, top 2, right 3.
        {LAYOUT_LINEAR_HORIZONTAL, LINEAR_GRAVITY_NONE, {6, 95.5f}, {30, 95.5f}},
        {LAYOUT_LINEAR_HORIZONTAL, LINEAR_GRAVITY_TOP, {6, 95.5f}, {30, 95.5f}},
        {LAYOUT_LINEAR_HORIZONTAL, LINEAR_GRAVITY_BOTTOM, {6, 5.5f}, {30, 5.5f}},
        {LAYOUT_LINEAR_HORIZONTAL, LINEAR_GRAVITY_CENTER_VERTICAL, {6, 50.5f}, {30, 50.5f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "type " << row.type << " gravity " << row.gravity);
        Layout* parent = Layout::create();
        parent->setSize(CCSize(200, 100));
        parent->setLayoutType(row.type);
        Widget* children[2];
        for (Widget*& child : children) {
            child = widget(CCSize(20, 10), CCPoint(0.25f, 0.75f));
            LinearLayoutParameter* p = LinearLayoutParameter::create();
            p->setGravity(row.gravity);
            p->setMargin(kMargin);
            child->setLayoutParameter(p);
            parent->addChild(child);
        }
        parent->doLayout();
        EXPECT_EQ(row.first, children[0]->getPosition());
        EXPECT_EQ(row.second, children[1]->getPosition());
    }
}

TEST_F(LayoutTest, TheLayoutRunsAgainOnlyAfterAChange) {
    Layout* parent = Layout::create();
    parent->setSize(CCSize(200, 100));
    parent->setLayoutType(LAYOUT_RELATIVE);
    Widget* child = widget(CCSize(20, 10), CCPoint(0, 0));
    child->setLayoutParameter(relative(RELATIVE_ALIGN_PARENT_RIGHT_BOTTOM, "", "", MarginZero));
    parent->addChild(child);
    parent->doLayout();
    EXPECT_EQ(CCPoint(180, 0), child->getPosition());
    child->setPosition(CCPoint(1, 1));
    parent->doLayout();
    EXPECT_EQ(CCPoint(1, 1), child->getPosition());
    parent->setSize(CCSize(300, 100));
    parent->doLayout();
    EXPECT_EQ(CCPoint(280, 0), child->getPosition());
    child->setPosition(CCPoint(1, 1));
    parent->requestDoLayout();
    parent->doLayout();
    EXPECT_EQ(CCPoint(280, 0), child->getPosition());
}

}  // namespace
