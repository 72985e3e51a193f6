// The drawing primitives drawn headless from a node's draw: solid rectangles
// and polygons, lines, points, outlines, circles and Bézier curves, in the
// node's space, with the colour and point size set before them.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/CCDrawingPrimitives.h"
#include "engine/CCNode.h"
#include "engine/CCScene.h"
#include "gl_test_support.h"

using namespace cocos2d;
using engine_testing::HeadlessGLTest;
using engine_testing::near;
using engine_testing::Pixel;

namespace {

const Pixel kBlack{0, 0, 0, 255};
const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kWhite{255, 255, 255, 255};

// A node whose draw runs the test's primitives.
class PrimitiveNode : public CCNode {
public:
    static PrimitiveNode* create(std::function<void()> drawing) {
        auto* node = new PrimitiveNode();
        node->m_drawing = std::move(drawing);
        node->autorelease();
        return node;
    }
    void draw() override { m_drawing(); }

private:
    std::function<void()> m_drawing;
};

class DrawingPrimitivesTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        ccDrawColor4F(1, 1, 1, 1);
        ccPointSize(1);
    }

    void drawOnce(std::function<void()> drawing, CCPoint position = CCPointZero) {
        PrimitiveNode* node = PrimitiveNode::create(std::move(drawing));
        node->setPosition(position);
        scene->addChild(node);
        drawFrame();
        scene->removeChild(node, true);
    }

    // True when the colour shows at one of the pixels around (x, y).
    bool around(int x, int y, const Pixel& colour) const {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (near(colour, at(x + dx, y + dy))) return true;
            }
        }
        return false;
    }

    CCScene* scene = nullptr;
};

TEST_F(DrawingPrimitivesTest, FilledShapesCoverTheirArea) {
    drawOnce([] {
        ccDrawColor4B(0, 255, 0, 255);
        ccDrawSolidRect(CCPoint(10, 5), CCPoint(30, 25), ccColor4F{1, 0, 0, 1});
        const CCPoint triangle[] = {CCPoint(40, 5), CCPoint(60, 5), CCPoint(40, 25)};
        ccDrawSolidPoly(triangle, 3, ccColor4F{1, 1, 1, 1});
        // The solid forms leave the drawing colour as it was.
        ccDrawLine(CCPoint(0, 40.5f), CCPoint(64, 40.5f));
    });
    const struct {
        int x, y;
        Pixel colour;
    } rows[] = {
        {10, 5, kRed},    {29, 24, kRed},   {20, 15, kRed},  {9, 15, kBlack},    {30, 15, kBlack},
        {20, 25, kBlack}, {41, 6, kWhite},  {50, 10, kWhite}, {55, 20, kBlack},  {2, 40, kGreen},
        {62, 40, kGreen}, {30, 42, kBlack},
    };
    for (const auto& row : rows) EXPECT_TRUE(near(row.colour, at(row.x, row.y))) << row.x << "," << row.y;
}

TEST_F(DrawingPrimitivesTest, PrimitivesDrawInTheNodesSpace) {
    drawOnce([] { ccDrawSolidRect(CCPoint(0, 0), CCPoint(10, 10), ccColor4F{1, 0, 0, 1}); }, CCPoint(20, 30));
    EXPECT_TRUE(near(kRed, at(20, 30)));
    EXPECT_TRUE(near(kRed, at(29, 39)));
    EXPECT_TRUE(near(kBlack, at(5, 5)));
    EXPECT_TRUE(near(kBlack, at(30, 30)));
}

TEST_F(DrawingPrimitivesTest, PointsTakeThePointSize) {
    drawOnce([] {
        ccDrawColor4F(1, 0, 0, 1);
        ccPointSize(5);
        ccDrawPoint(CCPoint(50.5f, 10.5f));
        ccPointSize(1);
        const CCPoint points[] = {CCPoint(5.5f, 5.5f), CCPoint(7.5f, 5.5f)};
        ccDrawPoints(points, 2);
    });
    // Five pixels wide around the centre's pixel, nothing beyond.
    for (int x = 48; x <= 52; ++x) EXPECT_TRUE(near(kRed, at(x, 10))) << x;
    EXPECT_TRUE(near(kRed, at(50, 12)));
    EXPECT_TRUE(near(kBlack, at(47, 10)));
    EXPECT_TRUE(near(kBlack, at(53, 10)));
    EXPECT_TRUE(near(kRed, at(5, 5)));
    EXPECT_TRUE(near(kBlack, at(6, 5)));
    EXPECT_TRUE(near(kRed, at(7, 5)));
}

TEST_F(DrawingPrimitivesTest, OutlinesCirclesAndCurvesFollowTheirGeometry) {
    drawOnce([] {
        ccDrawColor4B(0, 255, 0, 255);
        ccDrawRect(CCPoint(4.5f, 4.5f), CCPoint(20.5f, 20.5f));
        const CCPoint open[] = {CCPoint(30.5f, 4.5f), CCPoint(40.5f, 4.5f), CCPoint(40.5f, 14.5f)};
        ccDrawPoly(open, 3, false);
        ccDrawCircle(CCPoint(48.5f, 32.5f), 10, 0, 64, false);
        ccDrawQuadBezier(CCPoint(4, 28), CCPoint(14, 48), CCPoint(24, 28), 32);
        // Nothing for no segments or too many.
        ccDrawCircle(CCPoint(10, 10), 5, 0, 0, true);
        ccDrawCubicBezier(CCPoint(0, 0), CCPoint(1, 1), CCPoint(2, 2), CCPoint(3, 3), kCCDrawMaxSegments + 1);
    });
    // The rectangle's four sides, its inside left empty.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{4, 12}, {20, 12}, {12, 4}, {12, 20}}) {
        EXPECT_TRUE(around(x, y, kGreen)) << x << "," << y;
    }
    EXPECT_TRUE(near(kBlack, at(12, 12)));
    // The open polygon has no closing side from its last corner to its first.
    EXPECT_TRUE(around(35, 4, kGreen));
    EXPECT_TRUE(around(40, 9, kGreen));
    EXPECT_TRUE(near(kBlack, at(35, 9)));
    // The circle passes through its four extremes, not its centre.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{58, 32}, {38, 32}, {48, 42}, {48, 22}}) {
        EXPECT_TRUE(around(x, y, kGreen)) << x << "," << y;
    }
    EXPECT_TRUE(near(kBlack, at(48, 32)));
    // B(1/2) of the quadratic curve: (4 + 2 * 14 + 24) / 4, (28 + 2 * 48 + 28) / 4.
    EXPECT_TRUE(around(14, 38, kGreen));
    EXPECT_TRUE(near(kBlack, at(14, 44)));
}

}  // namespace
