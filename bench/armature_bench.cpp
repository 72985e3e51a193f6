// 50 armatures of 30 bones (a looping movement keying every bone's position
// and rotation) updated and drawn per frame, headless at 640 x 1136, against
// the same 1,500 quads as plain sprites moved by hand:
//   Armatures        the scheduler's tick (clocks, tweens, bone poses) and
//                    the scene's visit, which draws each armature's quads
//   ArmatureUpdate   the tick alone
//   Sprites          50 nodes of 30 CCSprites; per sprite a position and
//                    rotation computed and set, then the scene's visit
//   BatchedArmatures the same 50 armatures' tick and draw, in one CCBatchNode
//                    (one draw call)
//   BatchedSprites   the same 1,500 quads as sprites in one CCSpriteBatchNode,
//                    moved by hand as above
//   BatchedPaired    the two frames above taking turns, so that a loaded
//                    machine weighs on both alike: medians of each
// Each frame clears first and finishes (glFinish) before the next. The
// armatures of the case not measured are paused.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCImage.h"
#include "engine/CCScene.h"
#include "engine/CCScheduler.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteBatchNode.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "engine/kazmath_GL.h"
#include "engine/studio/CCArmature.h"
#include "engine/studio/CCArmatureAnimation.h"
#include "engine/studio/CCBatchNode.h"
#include "engine/studio/CCDataReaderHelper.h"
#include "bench_support.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1136;
constexpr int kArmatures = 50;
constexpr int kBones = 30;
constexpr int kFrames = 30;
constexpr float kStep = 1.0f / 30;

// Five arms of six bones from the root bone's place; every bone swings and
// slides in a 30-frame loop, shown by a 16 x 8 piece of one texture.
std::string exportText() {
    std::string bones;
    std::string movementBones;
    for (int i = 0; i < kBones; ++i) {
        const std::string name = "b" + std::to_string(i);
        const std::string parent = i % 6 == 0 ? "" : "b" + std::to_string(i - 1);
        const float angle = (i % 6 == 0) ? 72.0f * static_cast<float>(i / 6) * 0.0174533f : 0.3f;
        if (!bones.empty()) bones += ",";
        bones += "{\"name\":\"" + name + "\",\"parent\":\"" + parent + "\",\"x\":" + (i % 6 == 0 ? "0" : "14") +
                 ",\"y\":0,\"z\":" + std::to_string(i) + ",\"kX\":" + std::to_string(-angle) +
                 ",\"kY\":" + std::to_string(angle) + ",\"cX\":1,\"cY\":1,\"display_data\":[{\"name\":\"piece" +
                 std::to_string(i % 4) + ".png\",\"displayType\":0,\"skin_data\":[{\"x\":7,\"y\":0}]}]}";
        if (!movementBones.empty()) movementBones += ",";
        movementBones += "{\"name\":\"" + name + "\",\"dl\":0,\"sc\":1,\"frame_data\":[" +
                         "{\"fi\":0,\"twE\":3,\"x\":0,\"y\":0,\"kX\":0,\"kY\":0,\"cX\":1,\"cY\":1}," +
                         "{\"fi\":15,\"twE\":3,\"x\":2,\"y\":1,\"kX\":-0.4,\"kY\":0.4,\"cX\":1.1,\"cY\":1}," +
                         "{\"fi\":30,\"x\":0,\"y\":0,\"kX\":0,\"kY\":0,\"cX\":1,\"cY\":1}]}";
    }
    return "{\"armature_data\":[{\"name\":\"Star\",\"version\":1.6,\"bone_data\":[" + bones +
           "]}],\"animation_data\":[{\"name\":\"Star\",\"mov_data\":[{\"name\":\"spin\",\"dr\":" +
           std::to_string(kFrames) + ",\"lp\":true,\"to\":0,\"drTW\":" + std::to_string(kFrames) +
           ",\"twE\":0,\"sc\":1,\"mov_bone_data\":[" + movementBones + "]}]}]}";
}

struct Frame {
    CCScene* armatures = nullptr;
    CCNode* loose = nullptr;
    CCBatchNode* batch = nullptr;
    std::vector<CCArmature*> looseArmatures;
    std::vector<CCArmature*> batchedArmatures;
    CCScene* sprites = nullptr;
    std::vector<CCSprite*> pieces;
    CCSpriteBatchNode* spriteBatch = nullptr;
    std::vector<CCSprite*> batchedPieces;
    std::vector<CCPoint> groupOrigins;
    bool ready = false;
};

// Only the given armatures' clocks run.
void runOnly(const std::vector<CCArmature*>& running, const std::vector<CCArmature*>& paused) {
    for (CCArmature* a : paused) a->pauseSchedulerAndActions();
    for (CCArmature* a : running) a->resumeSchedulerAndActions();
}

// Per sprite a position and rotation from the clock, about its group's origin.
void moveByHand(std::vector<CCSprite*>& pieces, const std::vector<CCPoint>* origins, float t) {
    for (size_t i = 0; i < pieces.size(); ++i) {
        const float phase = t * 6.2831853f + static_cast<float>(i) * 0.1f;
        const float s = std::sin(phase);
        const CCPoint origin = origins ? (*origins)[i / kBones] : CCPoint();
        pieces[i]->setPosition(origin.x + 14.0f * static_cast<float>(i % 6) + 2 * s, origin.y + s);
        pieces[i]->setRotation(72.0f * static_cast<float>((i / 6) % 5) + 20 * s);
    }
}

Frame& frame() {
    static Frame f;
    if (f.ready) return f;
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (!view->initHeadless(kWidth, kHeight)) return f;
    view->setDesignResolutionSize(kWidth, kHeight, kResolutionExactFit);
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(view);
    director->setAnimationInterval(kStep);
    director->setFixedDeltaTime(kStep);

    // A 64 x 8 texture of four coloured 16 x 8 pieces.
    std::vector<unsigned char> rgba(64 * 8 * 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 64; ++x) {
            unsigned char* p = &rgba[static_cast<size_t>(y * 64 + x) * 4];
            p[0] = static_cast<unsigned char>(60 * (x / 16));
            p[1] = static_cast<unsigned char>(200 - 40 * (x / 16));
            p[2] = 180;
            p[3] = 255;
        }
    }
    CCImage* image = new CCImage();
    image->initWithImageData(rgba.data(), static_cast<int>(rgba.size()), CCImage::kFmtRawData, 64, 8, 8);
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addUIImage(image, "bench-pieces");
    image->release();
    for (int i = 0; i < 4; ++i) {
        CCSpriteFrame* piece = CCSpriteFrame::createWithTexture(texture, CCRect(16.0f * i, 0, 16, 8));
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(piece,
                                                                     ("piece" + std::to_string(i) + ".png").c_str());
    }
    const std::string text = exportText();
    DataInfo info;
    info.filename = "bench.ExportJson";
    if (!CCDataReaderHelper::addDataFromJsonCache(text.c_str(), text.size(), &info)) return f;

    f.armatures = CCScene::create();
    f.armatures->retain();
    f.loose = CCNode::create();
    f.armatures->addChild(f.loose);
    f.batch = CCBatchNode::create();
    f.armatures->addChild(f.batch);
    f.sprites = CCScene::create();
    f.sprites->retain();
    f.spriteBatch = CCSpriteBatchNode::createWithTexture(texture, kArmatures * kBones);
    f.spriteBatch->retain();
    for (int i = 0; i < kArmatures; ++i) {
        const float x = 80.0f + 120.0f * static_cast<float>(i % 5);
        const float y = 60.0f + 105.0f * static_cast<float>(i / 5);
        f.groupOrigins.emplace_back(x, y);
        for (int batched = 0; batched < 2; ++batched) {
            CCArmature* armature = CCArmature::create("Star");
            armature->setPosition(x, y);
            (batched ? static_cast<CCNode*>(f.batch) : f.loose)->addChild(armature);
            armature->getAnimation()->play("spin");
            armature->getAnimation()->gotoAndPlay(i % kFrames);
            (batched ? f.batchedArmatures : f.looseArmatures).push_back(armature);
        }

        CCNode* group = CCNode::create();
        group->setPosition(x, y);
        f.sprites->addChild(group);
        for (int b = 0; b < kBones; ++b) {
            CCSprite* sprite = CCSprite::createWithSpriteFrameName(("piece" + std::to_string(b % 4) + ".png").c_str());
            group->addChild(sprite, b);
            f.pieces.push_back(sprite);
            CCSprite* batched = CCSprite::createWithSpriteFrameName(("piece" + std::to_string(b % 4) + ".png").c_str());
            f.spriteBatch->addChild(batched, b);
            f.batchedPieces.push_back(batched);
        }
    }
    director->runWithScene(f.armatures);
    director->drawScene();  // the scene enters; caches fill
    CCPoolManager::sharedPoolManager()->pop();
    f.ready = true;
    return f;
}

void batchedArmatureFrame(Frame& f) {
    glClear(GL_COLOR_BUFFER_BIT);
    CCDirector::sharedDirector()->getScheduler()->update(kStep);
    kmGLPushMatrix();
    f.batch->visit();
    kmGLPopMatrix();
    glFinish();
}

void batchedSpriteFrame(Frame& f, float t) {
    glClear(GL_COLOR_BUFFER_BIT);
    moveByHand(f.batchedPieces, &f.groupOrigins, t);
    kmGLPushMatrix();
    f.spriteBatch->visit();
    kmGLPopMatrix();
    glFinish();
}

void Armatures(benchmark::State& state) {
    Frame& f = frame();
    if (!f.ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    runOnly(f.looseArmatures, f.batchedArmatures);
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        scheduler->update(kStep);
        kmGLPushMatrix();
        f.loose->visit();
        kmGLPopMatrix();
        glFinish();
    }
}

void BatchedArmatures(benchmark::State& state) {
    Frame& f = frame();
    if (!f.ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    runOnly(f.batchedArmatures, f.looseArmatures);
    for (auto _ : state) batchedArmatureFrame(f);
}

void ArmatureUpdate(benchmark::State& state) {
    Frame& f = frame();
    if (!f.ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    runOnly(f.looseArmatures, f.batchedArmatures);
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    for (auto _ : state) {
        scheduler->update(kStep);
    }
}

void Sprites(benchmark::State& state) {
    Frame& f = frame();
    if (!f.ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    float t = 0;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        t += kStep;
        moveByHand(f.pieces, nullptr, t);
        kmGLPushMatrix();
        f.sprites->visit();
        kmGLPopMatrix();
        glFinish();
    }
}

void BatchedSprites(benchmark::State& state) {
    Frame& f = frame();
    if (!f.ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    float t = 0;
    for (auto _ : state) batchedSpriteFrame(f, t += kStep);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BatchedPaired(benchmark::State& state) {
    Frame& f = frame();
    if (!f.ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    runOnly(f.batchedArmatures, f.looseArmatures);
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    std::vector<double> armatures;
    std::vector<double> sprites;
    float t = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        batchedArmatureFrame(f);
        const auto t1 = Clock::now();
        batchedSpriteFrame(f, t += kStep);
        const auto t2 = Clock::now();
        armatures.push_back(ms(t0, t1));
        sprites.push_back(ms(t1, t2));
    }
    state.counters["armatures_ms"] = median(armatures);
    state.counters["sprites_ms"] = median(sprites);
}

BENCHMARK(Armatures)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(ArmatureUpdate)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(Sprites)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BatchedArmatures)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BatchedSprites)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BatchedPaired)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);

}  // namespace

int main(int argc, char** argv) {
    bench_support::keepHeap();
    benchmark::Initialize(&argc, argv);
    bench_support::KeepingReporter reporter(bench_support::KeepingReporter::Key::Function);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    const auto armatures = reporter.times.find("Armatures");
    const auto update = reporter.times.find("ArmatureUpdate");
    const auto sprites = reporter.times.find("Sprites");
    if (armatures != reporter.times.end() && sprites != reporter.times.end() && sprites->second > 0) {
        std::printf(
            "50 armatures x 30 bones: %.2f ms per frame (update %.2f ms); the same quads as sprites "
            "moved by hand %.2f ms: %.2fx\n",
            armatures->second, update != reporter.times.end() ? update->second : 0.0, sprites->second,
            armatures->second / sprites->second);
    }
    const auto batched = reporter.times.find("BatchedArmatures");
    const auto batchedSprites = reporter.times.find("BatchedSprites");
    if (batched != reporter.times.end() && batchedSprites != reporter.times.end() && batchedSprites->second > 0) {
        std::printf(
            "50 armatures x 30 bones in one CCBatchNode: %.2f ms per frame; the same quads as sprites in one "
            "CCSpriteBatchNode moved by hand %.2f ms: %.2fx\n",
            batched->second, batchedSprites->second, batched->second / batchedSprites->second);
    }
    for (const auto& run : reporter.runs) {
        if (run.run_name.function_name != "BatchedPaired") continue;
        const double ours = run.counters.at("armatures_ms");
        const double theirs = run.counters.at("sprites_ms");
        std::printf("taking turns, medians: CCBatchNode %.2f ms, CCSpriteBatchNode %.2f ms per frame: %.2fx (goal <= "
                    "1.2x)\n",
                    ours, theirs, theirs > 0 ? ours / theirs : 0.0);
    }
    if (frame().spriteBatch) frame().spriteBatch->release();
    if (frame().armatures) frame().armatures->release();
    if (frame().sprites) frame().sprites->release();
    benchmark::Shutdown();
    return 0;
}
