// Scene transitions driven by the director: every transition ends with the
// incoming scene running and the scenes' events in the engine's order; a
// few frames on the way are read back by pixels, computed from where the
// transition has put the scenes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/CCLayer.h"
#include "engine/CCGrid.h"
#include "engine/CCScene.h"
#include "engine/CCTouchDispatcher.h"
#include "engine/CCTransition.h"
#include "engine/CCTransitionProgress.h"
#include "gl_test_support.h"

using namespace cocos2d;
using engine_testing::HeadlessGLTest;
using engine_testing::near;
using engine_testing::Pixel;

namespace {

const Pixel kRed{255, 0, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const Pixel kBlack{0, 0, 0, 255};

// A scene filled with one colour that writes its events to a log.
class RecordingScene : public CCScene {
public:
    static RecordingScene* create(const char* name, const ccColor4B& colour, std::vector<std::string>* log) {
        auto* scene = new RecordingScene();
        scene->init();
        scene->m_name = name;
        scene->m_log = log;
        scene->addChild(CCLayerColor::create(colour));
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        note("enter");
        CCScene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        CCScene::onEnterTransitionDidFinish();
        note("enterTransitionFinish");
    }
    void onExitTransitionDidStart() override {
        CCScene::onExitTransitionDidStart();
        note("exitTransitionStart");
    }
    void onExit() override {
        note("exit");
        CCScene::onExit();
    }
    void cleanup() override {
        CCScene::cleanup();
        note("cleanup");
    }

private:
    void note(const char* event) { m_log->push_back(m_name + ":" + event); }
    std::string m_name;
    std::vector<std::string>* m_log = nullptr;
};

using Make = std::function<CCScene*(float, CCScene*)>;

struct TransitionCase {
    const char* name;
    Make make;
};

class TransitionTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        a_ = RecordingScene::create("A", ccc4(255, 0, 0, 255), &log_);
        b_ = RecordingScene::create("B", ccc4(0, 0, 255, 255), &log_);
        a_->retain();
        b_->retain();
        CCDirector::sharedDirector()->runWithScene(a_);
        drawFrame();
        log_.clear();
    }
    void TearDown() override {
        HeadlessGLTest::TearDown();
        a_->release();
        b_->release();
    }

    // Frames until the scene runs (at most the duration's frames and ten);
    // each frame goes to the check, when there is one.
    void runUntil(CCScene* scene, float duration, const std::function<void(int)>& check = nullptr) {
        const int most = static_cast<int>(duration / kStep) + 10;
        for (int frame = 0; frame < most; ++frame) {
            drawFrame();
            if (check) check(frame);
            if (CCDirector::sharedDirector()->getRunningScene() == scene) return;
        }
        FAIL() << "the scene never ran";
    }

    void expectAll(const Pixel& p) {
        for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 47}, {63, 47}, {32, 24}}) {
            EXPECT_TRUE(near(p, at(x, y))) << x << "," << y;
        }
    }

    std::vector<std::string> log_;
    RecordingScene* a_ = nullptr;
    RecordingScene* b_ = nullptr;
};

const std::vector<std::string> kReplaced = {"A:exitTransitionStart", "B:enter", "A:exit", "B:enterTransitionFinish",
                                            "A:cleanup"};

TEST_F(TransitionTest, EveryTransitionEndsWithTheNewSceneRunning) {
    const std::vector<TransitionCase> cases = {
        {"scene", [](float t, CCScene* s) { return CCTransitionScene::create(t, s); }},
        {"fade", [](float t, CCScene* s) { return CCTransitionFade::create(t, s); }},
        {"fade to white", [](float t, CCScene* s) { return CCTransitionFade::create(t, s, ccWHITE); }},
        {"cross fade", [](float t, CCScene* s) { return CCTransitionCrossFade::create(t, s); }},
        {"flip x", [](float t, CCScene* s) { return CCTransitionFlipX::create(t, s); }},
        {"flip y", [](float t, CCScene* s) { return CCTransitionFlipY::create(t, s, kCCTransitionOrientationDownOver); }},
        {"flip angular", [](float t, CCScene* s) { return CCTransitionFlipAngular::create(t, s); }},
        {"zoom flip x", [](float t, CCScene* s) { return CCTransitionZoomFlipX::create(t, s); }},
        {"zoom flip y", [](float t, CCScene* s) { return CCTransitionZoomFlipY::create(t, s); }},
        {"zoom flip angular",
         [](float t, CCScene* s) { return CCTransitionZoomFlipAngular::create(t, s, kCCTransitionOrientationLeftOver); }},
        {"jump zoom", [](float t, CCScene* s) { return CCTransitionJumpZoom::create(t, s); }},
        {"move in l", [](float t, CCScene* s) { return CCTransitionMoveInL::create(t, s); }},
        {"move in r", [](float t, CCScene* s) { return CCTransitionMoveInR::create(t, s); }},
        {"move in t", [](float t, CCScene* s) { return CCTransitionMoveInT::create(t, s); }},
        {"move in b", [](float t, CCScene* s) { return CCTransitionMoveInB::create(t, s); }},
        {"slide in l", [](float t, CCScene* s) { return CCTransitionSlideInL::create(t, s); }},
        {"slide in r", [](float t, CCScene* s) { return CCTransitionSlideInR::create(t, s); }},
        {"slide in t", [](float t, CCScene* s) { return CCTransitionSlideInT::create(t, s); }},
        {"slide in b", [](float t, CCScene* s) { return CCTransitionSlideInB::create(t, s); }},
        {"shrink grow", [](float t, CCScene* s) { return CCTransitionShrinkGrow::create(t, s); }},
        {"roto zoom", [](float t, CCScene* s) { return CCTransitionRotoZoom::create(t, s); }},
        {"turn off tiles", [](float t, CCScene* s) { return CCTransitionTurnOffTiles::create(t, s); }},
        {"split rows", [](float t, CCScene* s) { return CCTransitionSplitRows::create(t, s); }},
        {"split cols", [](float t, CCScene* s) { return CCTransitionSplitCols::create(t, s); }},
        {"fade tr", [](float t, CCScene* s) { return CCTransitionFadeTR::create(t, s); }},
        {"fade bl", [](float t, CCScene* s) { return CCTransitionFadeBL::create(t, s); }},
        {"fade up", [](float t, CCScene* s) { return CCTransitionFadeUp::create(t, s); }},
        {"fade down", [](float t, CCScene* s) { return CCTransitionFadeDown::create(t, s); }},
        {"page turn", [](float t, CCScene* s) { return CCTransitionPageTurn::create(t, s, false); }},
        {"page turn back", [](float t, CCScene* s) { return CCTransitionPageTurn::create(t, s, true); }},
        {"progress", [](float t, CCScene* s) { return CCTransitionProgress::create(t, s); }},
        {"radial ccw", [](float t, CCScene* s) { return CCTransitionProgressRadialCCW::create(t, s); }},
        {"radial cw", [](float t, CCScene* s) { return CCTransitionProgressRadialCW::create(t, s); }},
        {"horizontal", [](float t, CCScene* s) { return CCTransitionProgressHorizontal::create(t, s); }},
        {"vertical", [](float t, CCScene* s) { return CCTransitionProgressVertical::create(t, s); }},
        {"in out", [](float t, CCScene* s) { return CCTransitionProgressInOut::create(t, s); }},
        {"out in", [](float t, CCScene* s) { return CCTransitionProgressOutIn::create(t, s); }},
    };
    CCDirector* director = CCDirector::sharedDirector();
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingScene* from = director->getRunningScene() == a_ ? a_ : b_;
        RecordingScene* to = from == a_ ? b_ : a_;
        log_.clear();
        CCScene* transition = c.make(0.5f, to);
        ASSERT_NE(nullptr, transition);
        director->replaceScene(transition);
        bool touchesOff = false;
        runUntil(to, 0.5f, [&](int) {
            if (director->getRunningScene() == transition) {
                touchesOff = touchesOff || !director->getTouchDispatcher()->isDispatchEvents();
            }
        });
        EXPECT_TRUE(touchesOff);
        EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
        std::vector<std::string> expected = kReplaced;
        if (from == b_) {
            for (std::string& e : expected) e[0] = e[0] == 'A' ? 'B' : 'A';
        }
        EXPECT_EQ(expected, log_);
        // Put back as they were, the incoming scene fills the frame.
        EXPECT_TRUE(to->isVisible());
        EXPECT_EQ(1.0f, to->getScale());
        EXPECT_EQ(0.0f, to->getPositionX());
        EXPECT_EQ(0.0f, to->getRotation());
        EXPECT_TRUE(from->isVisible());
        EXPECT_FALSE(to->getGrid() && to->getGrid()->isActive());
        expectAll(to == a_ ? kRed : kBlue);
        // The scene has left: drop what the cleanup kept.
        from->setScale(1);
    }
}

TEST_F(TransitionTest, PushedThenPoppedKeepsTheSceneBelow) {
    CCDirector* director = CCDirector::sharedDirector();
    director->pushScene(CCTransitionFade::create(0.5f, b_));
    runUntil(b_, 0.5f);
    EXPECT_EQ((std::vector<std::string>{"A:exitTransitionStart", "B:enter", "A:exit", "B:enterTransitionFinish"}),
              log_);
    log_.clear();
    director->popScene();
    runUntil(a_, 0.1f);
    EXPECT_EQ((std::vector<std::string>{"B:exitTransitionStart", "B:exit", "B:cleanup", "A:enter",
                                        "A:enterTransitionFinish"}),
              log_);
    expectAll(kRed);

    // Two pushes and back to the root.
    RecordingScene* c = RecordingScene::create("C", ccc4(0, 255, 0, 255), &log_);
    c->retain();
    director->pushScene(CCTransitionMoveInL::create(0.2f, b_));
    runUntil(b_, 0.2f);
    director->pushScene(CCTransitionSlideInR::create(0.2f, c));
    runUntil(c, 0.2f);
    log_.clear();
    director->popToRootScene();
    runUntil(a_, 0.1f);
    EXPECT_EQ((std::vector<std::string>{"B:cleanup", "C:exitTransitionStart", "C:exit", "A:enter",
                                        "A:enterTransitionFinish"}),
              log_);
    expectAll(kRed);
    c->release();
}

TEST_F(TransitionTest, RefusedTransitions) {
    EXPECT_EQ(nullptr, CCTransitionFade::create(1, nullptr));
    // The running scene cannot come in over itself.
    EXPECT_EQ(nullptr, CCTransitionFlipX::create(1, a_));
    EXPECT_EQ(nullptr, CCTransitionPageTurn::create(1, a_, true));
}

TEST_F(TransitionTest, FramesOnTheWay) {
    CCDirector* director = CCDirector::sharedDirector();
    // Fade: the colour layer's opacity over whichever scene shows.
    CCTransitionFade* fade = CCTransitionFade::create(0.5f, b_);
    director->replaceScene(fade);
    int checked = 0;
    runUntil(b_, 0.5f, [&](int) {
        if (director->getRunningScene() != fade) return;
        auto* layer = static_cast<CCLayerColor*>(fade->getChildren()->objectAtIndex(0));
        const int left = 255 - layer->getOpacity();
        // The layer's blending leaves the frame's alpha below 255: colour only.
        const int alpha = at(10, 10).a;
        const Pixel expected = b_->isVisible() ? Pixel{0, 0, left, alpha} : Pixel{left, 0, 0, alpha};
        EXPECT_TRUE(near(expected, at(10, 10)));
        ++checked;
    });
    EXPECT_GT(checked, 10);

    // Move in from the left: the incoming scene's right edge at its x + 64.
    CCTransitionMoveInL* move = CCTransitionMoveInL::create(0.5f, a_);
    director->replaceScene(move);
    checked = 0;
    runUntil(a_, 0.5f, [&](int) {
        if (director->getRunningScene() != move) return;
        const float edge = a_->getPositionX() + 64;
        if (edge < 3 || edge > 61) return;
        EXPECT_TRUE(near(kRed, at(static_cast<int>(edge) - 2, 24)));
        EXPECT_TRUE(near(kBlue, at(static_cast<int>(edge) + 2, 24)));
        ++checked;
    });
    EXPECT_GT(checked, 3);

    // Cross fade: blue and red share the pixel.
    CCTransitionCrossFade* cross = CCTransitionCrossFade::create(0.5f, b_);
    director->replaceScene(cross);
    checked = 0;
    runUntil(b_, 0.5f, [&](int) {
        if (director->getRunningScene() != cross) return;
        const Pixel p = at(20, 20);
        EXPECT_NEAR(255, p.r + p.b, 2);
        EXPECT_EQ(0, p.g);
        if (p.r > 10 && p.b > 10) ++checked;
    });
    EXPECT_GT(checked, 5);

    // Flip: a scene turned about its middle leaves its edges to the background.
    CCTransitionFlipX* flip = CCTransitionFlipX::create(0.5f, a_);
    director->replaceScene(flip);
    int outgoing = 0;
    int incoming = 0;
    runUntil(a_, 0.5f, [&](int frame) {
        if (director->getRunningScene() != flip || frame < 2) return;
        const Pixel middle = at(32, 24);
        // Turned: the middle shows a scene, the edges the background.
        if (!near(kBlack, at(0, 24)) || !near(kBlack, at(63, 24))) return;
        if (near(kBlue, middle)) ++outgoing;
        if (near(kRed, middle)) ++incoming;
    });
    EXPECT_GT(outgoing, 2);
    EXPECT_GT(incoming, 2);

    // Page turn: the page lifts from the bottom right corner first.
    CCTransitionPageTurn* page = CCTransitionPageTurn::create(0.5f, b_, false);
    director->replaceScene(page);
    checked = 0;
    runUntil(b_, 0.5f, [&](int) {
        if (director->getRunningScene() != page) return;
        if (near(kBlue, at(62, 1)) && near(kRed, at(1, 46))) ++checked;
    });
    EXPECT_GT(checked, 3);

    // Tiles turn off: every tile shows one scene or the other.
    CCTransitionTurnOffTiles* tiles = CCTransitionTurnOffTiles::create(0.5f, a_);
    director->replaceScene(tiles);
    checked = 0;
    runUntil(a_, 0.5f, [&](int) {
        if (director->getRunningScene() != tiles) return;
        int red = 0;
        int blue = 0;
        for (int x = 2; x < 64; x += 4) {
            for (int y = 2; y < 48; y += 4) {
                const Pixel p = at(x, y);
                EXPECT_TRUE(near(kRed, p) || near(kBlue, p)) << x << "," << y;
                red += near(kRed, p);
                blue += near(kBlue, p);
            }
        }
        if (red > 0 && blue > 0) ++checked;
    });
    EXPECT_GT(checked, 5);
}

// The progress shapes, checked by which scene shows where on the way: the
// pixel `early` shows the incoming scene before the pixel `late` does, and
// there are frames where one shows the incoming, the other the outgoing.
struct ShapeCase {
    const char* name;
    std::function<CCScene*(float, CCScene*)> make;
    std::pair<int, int> early, late;
};

TEST_F(TransitionTest, ProgressShapesUncoverInTheirOrder) {
    const std::vector<ShapeCase> cases = {
        // Clockwise from 12 o'clock stays longest for the counter-clockwise kind.
        {"radial ccw", [](float t, CCScene* s) { return CCTransitionProgressRadialCCW::create(t, s); }, {14, 24},
         {50, 24}},
        {"radial cw", [](float t, CCScene* s) { return CCTransitionProgressRadialCW::create(t, s); }, {50, 24},
         {14, 24}},
        {"horizontal", [](float t, CCScene* s) { return CCTransitionProgressHorizontal::create(t, s); }, {5, 24},
         {58, 24}},
        {"vertical", [](float t, CCScene* s) { return CCTransitionProgressVertical::create(t, s); }, {32, 44},
         {32, 3}},
        {"in out", [](float t, CCScene* s) { return CCTransitionProgressInOut::create(t, s); }, {32, 24}, {1, 1}},
        {"out in", [](float t, CCScene* s) { return CCTransitionProgressOutIn::create(t, s); }, {1, 1}, {32, 24}},
    };
    CCDirector* director = CCDirector::sharedDirector();
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingScene* from = director->getRunningScene() == a_ ? a_ : b_;
        RecordingScene* to = from == a_ ? b_ : a_;
        const Pixel in = to == a_ ? kRed : kBlue;
        const Pixel out = to == a_ ? kBlue : kRed;
        CCScene* transition = c.make(0.5f, to);
        director->replaceScene(transition);
        int between = 0;
        runUntil(to, 0.5f, [&](int) {
            if (director->getRunningScene() != transition) return;
            const Pixel early = at(c.early.first, c.early.second);
            const Pixel late = at(c.late.first, c.late.second);
            EXPECT_TRUE(near(in, early) || near(out, early));
            EXPECT_FALSE(near(out, early) && near(in, late));
            if (near(in, early) && near(out, late)) ++between;
        });
        EXPECT_GT(between, 2);
        expectAll(in);
    }
}

// The transitions that draw the outgoing scene through a texture put each
// texel back on its own pixel: a one-pixel green column in it stays one
// column wide, never smeared onto its neighbours nor shifted.
TEST_F(TransitionTest, GrabsComeBackTexelForPixel) {
    const std::vector<TransitionCase> cases = {
        {"cross fade", [](float t, CCScene* s) { return CCTransitionCrossFade::create(t, s); }},
        {"turn off tiles", [](float t, CCScene* s) { return CCTransitionTurnOffTiles::create(t, s); }},
        {"horizontal progress", [](float t, CCScene* s) { return CCTransitionProgressHorizontal::create(t, s); }},
    };
    CCLayerColor* column = CCLayerColor::create(ccc4(0, 255, 0, 255), 1, 48);
    column->setPosition(20, 0);
    a_->addChild(column);
    CCDirector* director = CCDirector::sharedDirector();
    for (const TransitionCase& c : cases) {
        SCOPED_TRACE(c.name);
        director->replaceScene(a_);
        drawFrame();
        CCScene* transition = c.make(0.5f, b_);
        director->replaceScene(transition);
        int green = 0;
        runUntil(b_, 0.5f, [&](int) {
            if (director->getRunningScene() != transition) return;
            // Red and green each mixed only with the incoming blue.
            const Pixel p = at(20, 24);
            EXPECT_LE(p.r, 1);
            for (int x : {19, 21}) EXPECT_LE(at(x, 24).g, 1) << x;
            if (p.g > 10) ++green;
        });
        EXPECT_GT(green, 2);
    }
}

// The cross fade and the progress transitions take their scenes as pictures
// when they start: a scene recoloured on the way keeps its first colour
// where its picture shows, while a scene drawn as it goes shows the change.
struct PictureCase {
    const char* name;
    Make make;
    bool inPictured, outPictured;
};

TEST_F(TransitionTest, PicturesTakenAtTheStart) {
    const std::vector<PictureCase> cases = {
        {"cross fade", [](float t, CCScene* s) { return CCTransitionCrossFade::create(t, s); }, true, true},
        {"horizontal", [](float t, CCScene* s) { return CCTransitionProgressHorizontal::create(t, s); }, false, true},
        {"in out", [](float t, CCScene* s) { return CCTransitionProgressInOut::create(t, s); }, true, false},
    };
    const Pixel green{0, 255, 0, 255};
    auto recolour = [](CCScene* scene, const ccColor3B& colour) {
        static_cast<CCLayerColor*>(scene->getChildren()->objectAtIndex(0))->setColor(colour);
    };
    CCDirector* director = CCDirector::sharedDirector();
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingScene* from = director->getRunningScene() == a_ ? a_ : b_;
        RecordingScene* to = from == a_ ? b_ : a_;
        CCScene* transition = c.make(0.5f, to);
        director->replaceScene(transition);
        drawFrame();
        recolour(a_, ccc3(0, 255, 0));
        recolour(b_, ccc3(0, 255, 0));
        // The one picture's first colour where it shows; the live scene green.
        const Pixel pictured = (c.inPictured ? to : from) == a_ ? kRed : kBlue;
        int both = 0;
        runUntil(to, 0.5f, [&](int) {
            if (director->getRunningScene() != transition) return;
            bool sawPicture = false;
            bool sawOther = false;
            for (int x = 1; x < 64; x += 6) {
                const Pixel p = at(x, 24);
                if (c.inPictured && c.outPictured) {
                    // Only the two first colours, mixed.
                    EXPECT_EQ(0, p.g) << x;
                    EXPECT_NEAR(255, p.r + p.b, 2) << x;
                    sawPicture = sawPicture || (p.r > 10 && p.b > 10);
                    sawOther = sawPicture;
                } else {
                    EXPECT_TRUE(near(pictured, p) || near(green, p)) << x << ": " << p;
                    sawPicture = sawPicture || near(pictured, p);
                    sawOther = sawOther || near(green, p);
                }
            }
            if (sawPicture && sawOther) ++both;
        });
        EXPECT_GT(both, 2);
        recolour(a_, ccc3(255, 0, 0));
        recolour(b_, ccc3(0, 0, 255));
    }
}

}  // namespace
