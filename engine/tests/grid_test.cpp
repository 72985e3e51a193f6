// Grids and grid actions: the mesh each action makes at chosen times against
// values worked from its definition, the grid's life (stop, reuse, the
// amplitude ramps), and frames drawn through grids read back by pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/CCActionGrid.h"
#include "engine/CCActionGrid3D.h"
#include "engine/CCActionTiledGrid.h"
#include "engine/CCLayer.h"
#include "engine/CCScene.h"
#include "gl_test_support.h"

using namespace cocos2d;
using engine_testing::HeadlessGLTest;
using engine_testing::near;
using engine_testing::Pixel;

namespace {

constexpr float kPi = 3.14159265358979f;
const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlack{0, 0, 0, 255};

class GridTest : public HeadlessGLTest {
protected:
    // The frame's left half red, its right half green.
    CCScene* runHalves() {
        CCScene* scene = CCScene::create();
        CCLayerColor* left = CCLayerColor::create(ccc4(255, 0, 0, 255), 32, 48);
        CCLayerColor* right = CCLayerColor::create(ccc4(0, 255, 0, 255), 32, 48);
        right->setPosition(32, 0);
        scene->addChild(left);
        scene->addChild(right);
        CCDirector::sharedDirector()->runWithScene(scene);
        drawFrame();
        return scene;
    }

    // Starts the action on the scene and sets it to the time by hand.
    void setTo(CCActionInterval* action, CCNode* target, float t) {
        action->startWithTarget(target);
        action->update(t);
    }
};

struct VertexCase {
    std::string name;
    std::function<CCGrid3DAction*()> make;
    float t;
    CCPoint point;
    ccVertex3F expected;
};

// The grid is 4 x 3 over the 64 x 48 frame: 16 x 16 points a cell.
TEST_F(GridTest, Grid3DEffectsMoveVerticesAsDefined) {
    CCScene* scene = runHalves();
    const CCSize g(4, 3);
    const float twirlA = 2.5f * std::cos(kPi / 2 + kPi / 2) * 0.1f * 2;
    const float rippleRate = (22.0f / 30) * (22.0f / 30);
    const std::vector<VertexCase> cases = {
        {"waves3d", [&] { return CCWaves3D::create(1, g, 2, 10); }, 0.25f, {1, 1},
         {16, 16, std::sin(kPi * 0.25f * 2 * 2 + 0.32f) * 10}},
        {"ripple3d", [&] { return CCRipple3D::create(1, g, CCPoint(32, 24), 30, 1, 8); }, 0.5f, {2, 1},
         {32, 16, std::sin(kPi + 2.2f) * 8 * rippleRate}},
        {"ripple3d outside", [&] { return CCRipple3D::create(1, g, CCPoint(32, 24), 30, 1, 8); }, 0.5f, {0, 0},
         {0, 0, 0}},
        {"lens3d", [&] { return CCLens3D::create(1, g, CCPoint(32, 24), 20); }, 0.3f, {2, 1},
         {32, 16, 20 * std::pow(0.6f, 0.7f) * 0.7f}},
        {"liquid", [&] { return CCLiquid::create(1, g, 1, 5); }, 0.25f, {1, 1},
         {16 + std::sin(kPi / 2 + 0.16f) * 5, 16 + std::sin(kPi / 2 + 0.16f) * 5, 0}},
        {"liquid border", [&] { return CCLiquid::create(1, g, 1, 5); }, 0.25f, {0, 1}, {0, 16, 0}},
        {"waves horizontal", [&] { return CCWaves::create(1, g, 1, 5, true, false); }, 0.25f, {1, 1},
         {16, 16 + std::sin(kPi / 2 + 0.16f) * 5, 0}},
        {"waves vertical", [&] { return CCWaves::create(1, g, 1, 5, false, true); }, 0.25f, {1, 2},
         {16 + std::sin(kPi / 2 + 0.32f) * 5, 32, 0}},
        {"twirl", [&] { return CCTwirl::create(1, g, CCPoint(32, 24), 1, 2); }, 0.25f, {0, 0},
         {32 - std::cos(twirlA) * 32 - std::sin(twirlA) * 24, 24 + std::sin(twirlA) * 32 - std::cos(twirlA) * 24, 0}},
        {"twirl at rest", [&] { return CCTwirl::create(1, g, CCPoint(32, 24), 1, 2); }, 0.0f, {3, 2}, {48, 32, 0}},
        {"flipx half", [&] { return CCFlipX3D::create(1); }, 0.5f, {0, 0}, {32, 0, 32}},
        {"flipx whole", [&] { return CCFlipX3D::create(1); }, 1.0f, {0, 1}, {64, 48, 0}},
        {"flipy whole", [&] { return CCFlipY3D::create(1); }, 1.0f, {1, 0}, {64, 48, 0}},
        {"page turn at rest", [&] { return CCPageTurn3D::create(1, g); }, 0.0f, {4, 0}, {64, 0, 0}},
    };
    for (const VertexCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCGrid3DAction* action = c.make();
        setTo(action, scene, c.t);
        const ccVertex3F v = action->vertex(c.point);
        EXPECT_NEAR(c.expected.x, v.x, 1e-3f);
        EXPECT_NEAR(c.expected.y, v.y, 1e-3f);
        EXPECT_NEAR(c.expected.z, v.z, 1e-3f);
        action->stop();
    }
}

TEST_F(GridTest, ShakyAndPageTurnStayInTheirBounds) {
    CCScene* scene = runHalves();
    CCShaky3D* shaky = CCShaky3D::create(1, CCSize(4, 3), 3, false);
    setTo(shaky, scene, 0.5f);
    auto* grid = static_cast<CCGrid3D*>(scene->getGrid());
    bool moved = false;
    for (int x = 0; x <= 4; ++x) {
        for (int y = 0; y <= 3; ++y) {
            const CCPoint p(static_cast<float>(x), static_cast<float>(y));
            const ccVertex3F v = grid->vertex(p);
            const ccVertex3F o = grid->originalVertex(p);
            EXPECT_LE(std::fabs(v.x - o.x), 3);
            EXPECT_LE(std::fabs(v.y - o.y), 3);
            EXPECT_EQ(0, v.z);
            moved = moved || v.x != o.x || v.y != o.y;
        }
    }
    EXPECT_TRUE(moved);
    shaky->stop();

    // At the end the turned page lies past the far corner: off the frame.
    CCPageTurn3D* page = CCPageTurn3D::create(1, CCSize(8, 6));
    setTo(page, scene, 1);
    const float len = std::hypot(64.0f, 48.0f);
    for (const ccVertex3F& v : static_cast<CCGrid3D*>(scene->getGrid())->vertices()) {
        EXPECT_GT(((v.x - 64) * -64 + v.y * 48) / len, len - 1e-3f);
    }
    page->stop();
}

struct TileCase {
    std::string name;
    std::function<CCTiledGrid3DAction*()> make;
    float t;
    CCPoint tile;
    // The tile's corners bl and tr expected.
    ccVertex3F bl, tr;
};

TEST_F(GridTest, TiledEffectsMoveTilesAsDefined) {
    CCScene* scene = runHalves();
    const CCSize g(4, 3);
    const float wave = std::sin(kPi * 0.25f * 2 * 2 + 0.32f) * 4;
    const std::vector<TileCase> cases = {
        {"fade tr passed", [&] { return CCFadeOutTRTiles::create(1, g); }, 0.5f, {0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"fade tr shrinking", [&] { return CCFadeOutTRTiles::create(1, g); }, 0.5f, {1, 1}, {22, 22, 0},
         {26, 26, 0}},
        {"fade tr ahead", [&] { return CCFadeOutTRTiles::create(1, g); }, 0.5f, {3, 2}, {48, 32, 0}, {64, 48, 0}},
        {"fade tr at rest", [&] { return CCFadeOutTRTiles::create(1, g); }, 0.0f, {0, 0}, {0, 0, 0}, {16, 16, 0}},
        {"fade tr done", [&] { return CCFadeOutTRTiles::create(1, g); }, 1.0f, {3, 2}, {0, 0, 0}, {0, 0, 0}},
        {"fade bl passed", [&] { return CCFadeOutBLTiles::create(1, g); }, 0.5f, {3, 2}, {0, 0, 0}, {0, 0, 0}},
        {"fade bl ahead", [&] { return CCFadeOutBLTiles::create(1, g); }, 0.5f, {0, 0}, {0, 0, 0}, {16, 16, 0}},
        {"fade up passed", [&] { return CCFadeOutUpTiles::create(1, g); }, 0.5f, {2, 0}, {0, 0, 0}, {0, 0, 0}},
        {"fade up half", [&] { return CCFadeOutUpTiles::create(1, g); }, 0.5f, {2, 1}, {32, 20, 0}, {48, 28, 0}},
        {"fade up ahead", [&] { return CCFadeOutUpTiles::create(1, g); }, 0.5f, {2, 2}, {32, 32, 0}, {48, 48, 0}},
        {"fade down passed", [&] { return CCFadeOutDownTiles::create(1, g); }, 0.5f, {2, 2}, {0, 0, 0}, {0, 0, 0}},
        {"fade down ahead", [&] { return CCFadeOutDownTiles::create(1, g); }, 0.5f, {2, 0}, {32, 0, 0}, {48, 16, 0}},
        {"waves tiles", [&] { return CCWavesTiles3D::create(1, g, 2, 4); }, 0.25f, {1, 1}, {16, 16, wave},
         {32, 32, wave}},
        {"jump even", [&] { return CCJumpTiles3D::create(1, g, 1, 6); }, 0.25f, {0, 0}, {0, 0, 6}, {16, 16, 6}},
        {"jump odd", [&] { return CCJumpTiles3D::create(1, g, 1, 6); }, 0.25f, {1, 0}, {16, 0, -6}, {32, 16, -6}},
        {"split rows even", [&] { return CCSplitRows::create(1, 3); }, 0.5f, {0, 0}, {32, 0, 0}, {96, 16, 0}},
        {"split rows odd", [&] { return CCSplitRows::create(1, 3); }, 0.5f, {0, 1}, {-32, 16, 0}, {32, 32, 0}},
        {"split cols even", [&] { return CCSplitCols::create(1, 3); }, 0.5f, {0, 0}, {0, 24, 0},
         {64 / 3.0f, 72, 0}},
        {"split cols odd", [&] { return CCSplitCols::create(1, 3); }, 0.5f, {1, 0}, {64 / 3.0f, -24, 0},
         {128 / 3.0f, 24, 0}},
    };
    for (const TileCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCTiledGrid3DAction* action = c.make();
        setTo(action, scene, c.t);
        const ccQuad3 q = action->tile(c.tile);
        EXPECT_NEAR(c.bl.x, q.bl.x, 1e-3f);
        EXPECT_NEAR(c.bl.y, q.bl.y, 1e-3f);
        EXPECT_NEAR(c.bl.z, q.bl.z, 1e-3f);
        EXPECT_NEAR(c.tr.x, q.tr.x, 1e-3f);
        EXPECT_NEAR(c.tr.y, q.tr.y, 1e-3f);
        EXPECT_NEAR(c.tr.z, q.tr.z, 1e-3f);
        action->stop();
    }
}

bool isOff(const ccQuad3& q) {
    return q.bl.x == 0 && q.bl.y == 0 && q.tr.x == 0 && q.tr.y == 0 && q.br.x == 0 && q.tl.y == 0;
}

TEST_F(GridTest, RandomTileEffectsKeepTheirRules) {
    CCScene* scene = runHalves();
    const CCSize g(4, 3);
    // Half of the tiles off at t = 0.5, the same ones for the same seed.
    std::vector<bool> first;
    for (int run = 0; run < 2; ++run) {
        CCTurnOffTiles* off = CCTurnOffTiles::create(1, g, 7);
        setTo(off, scene, 0.5f);
        std::vector<bool> state;
        for (const ccQuad3& q : static_cast<CCTiledGrid3D*>(scene->getGrid())->tiles()) state.push_back(isOff(q));
        EXPECT_EQ(6, std::count(state.begin(), state.end(), true));
        if (run == 0) first = state;
        EXPECT_EQ(first, state);
        off->stop();
    }
    // Shuffled tiles end on each other's places, each tile whole.
    CCShuffleTiles* shuffle = CCShuffleTiles::create(1, g, 5);
    setTo(shuffle, scene, 1);
    std::set<std::pair<float, float>> places;
    for (const ccQuad3& q : static_cast<CCTiledGrid3D*>(scene->getGrid())->tiles()) {
        places.insert({q.bl.x, q.bl.y});
        EXPECT_FLOAT_EQ(16, q.tr.x - q.bl.x);
        EXPECT_FLOAT_EQ(16, q.tr.y - q.bl.y);
    }
    EXPECT_EQ(12u, places.size());
    EXPECT_EQ(0u, places.count({0.0f, 0.0f}) - 1);
    EXPECT_EQ(1u, places.count({48.0f, 32.0f}));
    shuffle->stop();
    // Shaky tiles move whole; shattered corners move once.
    CCShakyTiles3D* shaky = CCShakyTiles3D::create(1, g, 2, false);
    setTo(shaky, scene, 0.3f);
    for (const ccQuad3& q : static_cast<CCTiledGrid3D*>(scene->getGrid())->tiles()) {
        EXPECT_FLOAT_EQ(16, q.tr.x - q.bl.x);
        EXPECT_LE(std::fabs(q.bl.x - 16 * std::round(q.bl.x / 16)), 2);
    }
    shaky->stop();
    CCShatteredTiles3D* shattered = CCShatteredTiles3D::create(1, g, 2, true);
    setTo(shattered, scene, 0.2f);
    const std::vector<ccQuad3> once = static_cast<CCTiledGrid3D*>(scene->getGrid())->tiles();
    shattered->update(0.6f);
    const std::vector<ccQuad3>& again = static_cast<CCTiledGrid3D*>(scene->getGrid())->tiles();
    for (size_t i = 0; i < once.size(); ++i) {
        EXPECT_EQ(once[i].tr.x, again[i].tr.x);
        EXPECT_LE(std::fabs(once[i].tr.z), 2);
    }
    shattered->stop();
}

TEST_F(GridTest, AmplitudeRampsStopAndReuse) {
    CCScene* scene = runHalves();
    const CCSize g(4, 3);
    struct Ramp {
        const char* name;
        std::function<CCActionInterval*(CCAction*)> wrap;
        float t, rate;
    };
    const std::vector<Ramp> ramps = {
        {"accel", [](CCAction* a) { return CCAccelAmplitude::create(a, 1); }, 0.25f, 0.25f},
        {"deccel", [](CCAction* a) { return CCDeccelAmplitude::create(a, 1); }, 0.25f, 0.75f},
        {"accel deccel rising", [](CCAction* a) { return CCAccelDeccelAmplitude::create(a, 1); }, 0.25f, 0.5f},
        {"accel deccel falling", [](CCAction* a) { return CCAccelDeccelAmplitude::create(a, 1); }, 0.75f, 0.5f},
    };
    for (const Ramp& r : ramps) {
        SCOPED_TRACE(r.name);
        CCWaves3D* waves = CCWaves3D::create(1, g, 2, 10);
        CCActionInterval* ramp = r.wrap(waves);
        setTo(ramp, scene, r.t);
        EXPECT_FLOAT_EQ(r.rate, waves->getAmplitudeRate());
        EXPECT_NEAR(std::sin(kPi * r.t * 4 + 0.32f) * 10 * r.rate, waves->vertex(CCPoint(1, 1)).z, 1e-3f);
        ramp->stop();
        EXPECT_EQ(nullptr, waves->getTarget());
    }
    EXPECT_EQ(nullptr, CCAccelAmplitude::create(CCStopGrid::create(), 1));

    // A finished effect's grid stays on until stopped. (Actions made here
    // live until the test's pool is drained: no frame is drawn meanwhile.)
    CCWaves* waves = CCWaves::create(1, g, 1, 5, true, false);
    setTo(waves, scene, 0.25f);
    waves->stop();
    CCGridBase* grid = scene->getGrid();
    ASSERT_TRUE(grid && grid->isActive());
    // Reused once: the next effect starts from the waved mesh.
    CCReuseGrid* reuse = CCReuseGrid::create(1);
    reuse->startWithTarget(scene);
    const ccVertex3F waved = static_cast<CCGrid3D*>(grid)->vertex(CCPoint(1, 1));
    CCLiquid* liquid = CCLiquid::create(1, g, 1, 0);
    setTo(liquid, scene, 0.5f);
    EXPECT_EQ(grid, scene->getGrid());
    EXPECT_FLOAT_EQ(waved.y, liquid->vertex(CCPoint(1, 1)).y);
    liquid->stop();
    CCStopGrid* stop = CCStopGrid::create();
    stop->startWithTarget(scene);
    EXPECT_FALSE(grid->isActive());
    // Not reused any more: a new grid.
    CCLiquid* next = CCLiquid::create(1, g, 1, 0);
    setTo(next, scene, 0.5f);
    EXPECT_NE(grid, scene->getGrid());
    EXPECT_FLOAT_EQ(16, next->vertex(CCPoint(1, 1)).y);
    next->stop();
}

TEST_F(GridTest, GridSizesScriptsCannotUse) {
    EXPECT_EQ(nullptr, CCGrid3D::create(CCSize(0, 3)));
    EXPECT_EQ(nullptr, CCTiledGrid3D::create(CCSize(-2, 3)));
    EXPECT_EQ(nullptr, CCGrid3D::create(CCSize(NAN, 3)));
    EXPECT_EQ(nullptr, CCGrid3D::create(CCSize(1e9f, 1e9f)));
    // Too many vertices for one draw: made, but nothing drawn or moved.
    CCGrid3D* wide = CCGrid3D::create(CCSize(1000, 1000));
    ASSERT_NE(nullptr, wide);
    EXPECT_TRUE(wide->vertices().empty());
    wide->setVertex(CCPoint(3, 3), ccVertex3F{1, 1, 1});
    CCGrid3D* grid = CCGrid3D::create(CCSize(2, 2));
    EXPECT_EQ(0, grid->vertex(CCPoint(5, 1)).x);
    grid->setVertex(CCPoint(-1, 0), ccVertex3F{1, 1, 1});
    EXPECT_EQ(0, grid->vertex(CCPoint(0, 0)).x);

    // An effect on a refused size runs without a grid.
    CCScene* scene = runHalves();
    CCWaves3D* waves = CCWaves3D::create(1, CCSize(0, 0), 1, 1);
    scene->runAction(waves);
    drawFrame();
    EXPECT_EQ(nullptr, scene->getGrid());
    EXPECT_TRUE(near(kRed, at(10, 10)));
}

TEST_F(GridTest, FramesThroughTheGrid) {
    CCScene* scene = runHalves();
    // An undisturbed grid puts every pixel back.
    CCGrid3D* grid = CCGrid3D::create(CCSize(4, 3));
    grid->setActive(true);
    scene->setGrid(grid);
    drawFrame();
    for (auto [x, y, p] : {std::tuple{1, 1, kRed}, {30, 46, kRed}, {33, 1, kGreen}, {62, 46, kGreen}}) {
        EXPECT_TRUE(near(p, at(x, y))) << x << "," << y;
    }
    // Flipped whole: the halves trade places.
    CCFlipX3D* flip = CCFlipX3D::create(1);
    setTo(flip, scene, 1);
    flip->stop();
    drawFrame();
    EXPECT_TRUE(near(kGreen, at(5, 20)));
    EXPECT_TRUE(near(kRed, at(58, 20)));
    // Columns split halfway: column 0 up by 24, column 1 down by 24.
    CCSplitCols* split = CCSplitCols::create(1, 3);
    setTo(split, scene, 0.5f);
    split->stop();
    drawFrame();
    EXPECT_TRUE(near(kBlack, at(5, 10)));
    EXPECT_TRUE(near(kRed, at(5, 30)));
    EXPECT_TRUE(near(kBlack, at(36, 40)));
    EXPECT_TRUE(near(kGreen, at(36, 10)));
    EXPECT_TRUE(near(kGreen, at(50, 30)));
    EXPECT_TRUE(near(kBlack, at(50, 10)));
    // A tile fade's passed tiles show what lies behind; stopped, all is back.
    CCFadeOutUpTiles* fade = CCFadeOutUpTiles::create(1, CCSize(4, 3));
    setTo(fade, scene, 0.5f);
    fade->stop();
    drawFrame();
    EXPECT_TRUE(near(kBlack, at(5, 5)));
    EXPECT_TRUE(near(kBlack, at(5, 17)));
    EXPECT_TRUE(near(kRed, at(5, 24)));
    EXPECT_TRUE(near(kGreen, at(40, 40)));
    CCStopGrid::create()->startWithTarget(scene);
    drawFrame();
    EXPECT_TRUE(near(kRed, at(5, 5)));
}

// Parts of the mesh left in place bring each grabbed texel back to its own
// pixel; a part moved by half a pixel is sampled between texels, so a
// one-pixel column in it spreads evenly over two pixels.
TEST_F(GridTest, MovedPartsAreSampledBetweenTexels) {
    const std::vector<std::pair<const char*, std::function<CCGridBase*()>>> cases = {
        {"grid 3D",
         [] {
             CCGrid3D* grid = CCGrid3D::create(CCSize(4, 3));
             // The last column of cells, 48 to 64, half a pixel right.
             for (int x = 3; x <= 4; ++x) {
                 for (int y = 0; y <= 3; ++y) {
                     const CCPoint pos(static_cast<float>(x), static_cast<float>(y));
                     ccVertex3F v = grid->vertex(pos);
                     v.x += 0.5f;
                     grid->setVertex(pos, v);
                 }
             }
             return grid;
         }},
        {"tiled grid",
         [] {
             CCTiledGrid3D* grid = CCTiledGrid3D::create(CCSize(4, 3));
             for (int y = 0; y < 3; ++y) {
                 const CCPoint pos(3, static_cast<float>(y));
                 ccQuad3 q = grid->tile(pos);
                 for (ccVertex3F* v : {&q.bl, &q.br, &q.tl, &q.tr}) v->x += 0.5f;
                 grid->setTile(pos, q);
             }
             return grid;
         }},
    };
    CCScene* scene = CCScene::create();
    scene->addChild(CCLayerColor::create(ccc4(255, 0, 0, 255)));
    for (int x : {20, 52}) {
        CCLayerColor* column = CCLayerColor::create(ccc4(0, 255, 0, 255), 1, 48);
        column->setPosition(static_cast<float>(x), 0);
        scene->addChild(column);
    }
    CCDirector::sharedDirector()->runWithScene(scene);
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        CCGridBase* grid = make();
        grid->setActive(true);
        scene->setGrid(grid);
        drawFrame();
        EXPECT_TRUE(near(kGreen, at(20, 24)));
        EXPECT_TRUE(near(kRed, at(19, 24)));
        EXPECT_TRUE(near(kRed, at(21, 24)));
        for (int x : {52, 53}) {
            const Pixel p = at(x, 24);
            EXPECT_NEAR(128, p.r, 8) << x;
            EXPECT_NEAR(128, p.g, 8) << x;
        }
        EXPECT_TRUE(near(kRed, at(51, 24)));
        EXPECT_TRUE(near(kRed, at(54, 24)));
    }
}

}  // namespace
