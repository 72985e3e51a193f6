// 1,000 sprites in one batch node drawn per frame (headless, 640 x 1136)
// against bare GL drawing the same quads with the same program, texture and
// blending:
//   EngineBatch        a CCSpriteBatchNode of 1,000 sprites visited
//   BareGL             the same 1,000 quads (in the batch's space) in a
//                      vertex buffer uploaded once: per frame the program,
//                      its MVP uniform, three attribute pointers and one
//                      indexed draw
//   EngineBatchMoving  the batch with every sprite moved each frame (for
//                      scale: every quad is written and uploaded)
//   Paired             the engine's frame and the bare one taking turns (the
//                      bare buffer made outside its timing), medians of each
// Each clears the frame first and finishes it (glFinish) before the next.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCGLProgram.h"
#include "engine/CCImage.h"
#include "engine/CCScene.h"
#include "engine/CCShaderCache.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteBatchNode.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureAtlas.h"
#include "engine/CCTextureCache.h"
#include "engine/ccGLStateCache.h"
#include "engine/kazmath_GL.h"
#include "bench_support.h"

using namespace cocos2d;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1136;
constexpr int kSprites = 1000;

struct Frame {
    CCScene* scene = nullptr;
    CCSpriteBatchNode* batch = nullptr;
    std::vector<ccV3F_C4B_T2F_Quad> quads;
    kmMat4 mvp;
    bool ready = false;
};

Frame& frame() {
    static Frame f;
    if (f.ready) return f;
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (!view->initHeadless(kWidth, kHeight)) return f;
    view->setDesignResolutionSize(kWidth, kHeight, kResolutionExactFit);
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(view);

    // A 32 x 32 disc with soft edges, premultiplied when loaded (as the
    // sprite benchmark's).
    std::vector<unsigned char> rgba(32 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            unsigned char* p = &rgba[static_cast<size_t>(y * 32 + x) * 4];
            const int dx = x - 16, dy = y - 16;
            p[0] = static_cast<unsigned char>(x * 8);
            p[1] = static_cast<unsigned char>(y * 8);
            p[2] = 200;
            p[3] = dx * dx + dy * dy < 225 ? 255 : 64;
        }
    }
    CCImage* image = new CCImage();
    image->initWithImageData(rgba.data(), static_cast<int>(rgba.size()), CCImage::kFmtRawData, 32, 32, 8);
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addUIImage(image, "bench-batch");
    image->release();

    f.scene = CCScene::create();
    f.scene->retain();
    f.batch = CCSpriteBatchNode::createWithTexture(texture, kSprites);
    f.scene->addChild(f.batch);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> px(16, kWidth - 16);
    std::uniform_real_distribution<float> py(16, kHeight - 16);
    for (int i = 0; i < kSprites; ++i) {
        CCSprite* sprite = CCSprite::createWithTexture(texture);
        sprite->setPosition(px(rng), py(rng));
        f.batch->addChild(sprite);
    }
    director->runWithScene(f.scene);
    director->drawScene();  // the scene enters and every cache fills
    CCPoolManager::sharedPoolManager()->pop();

    // The same quads, as the batch wrote them, and the matrix for the bare
    // draw.
    CCTextureAtlas* atlas = f.batch->getTextureAtlas();
    f.quads.assign(atlas->getQuads(), atlas->getQuads() + atlas->getTotalQuads());
    kmMat4 projection, modelView;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
    kmMat4Multiply(&f.mvp, &projection, &modelView);
    f.ready = true;
    return f;
}

void drawEngineFrame(Frame& f) {
    glClear(GL_COLOR_BUFFER_BIT);
    kmGLPushMatrix();
    f.scene->visit();
    kmGLPopMatrix();
    glFinish();
}

void EngineBatch(benchmark::State& state) {
    Frame& f = frame();
    if (!f.ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    ccGLInvalidateStateCache();
    CCDirector::sharedDirector()->setProjection(kCCDirectorProjectionDefault);
    for (auto _ : state) drawEngineFrame(f);
}

void EngineBatchMoving(benchmark::State& state) {
    Frame& f = frame();
    if (!f.ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    ccGLInvalidateStateCache();
    CCDirector::sharedDirector()->setProjection(kCCDirectorProjectionDefault);
    float shift = 1;
    for (auto _ : state) {
        for (CCObject* object : f.batch->getChildren()->objects()) {
            auto* sprite = static_cast<CCSprite*>(object);
            sprite->setPositionX(sprite->getPositionX() + shift);
        }
        shift = -shift;
        drawEngineFrame(f);
    }
}

// The bare side: the quads in a vertex buffer uploaded once.
class BareDraw {
public:
    explicit BareDraw(Frame& f) : f_(f) {
        CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
        name_ = program->getProgram();
        mvpLocation_ = glGetUniformLocation(name_, "CC_MVPMatrix");
        glGenBuffers(2, buffers_);
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.quads.size() * sizeof(ccV3F_C4B_T2F_Quad)),
                     f.quads.data(), GL_STATIC_DRAW);
        std::vector<GLushort> indices;
        for (size_t i = 0; i < f.quads.size(); ++i) {
            const auto v = static_cast<GLushort>(i * 4);
            indices.insert(indices.end(),
                           {v, static_cast<GLushort>(v + 1), static_cast<GLushort>(v + 2), static_cast<GLushort>(v + 3),
                            static_cast<GLushort>(v + 2), static_cast<GLushort>(v + 1)});
        }
        indexCount_ = static_cast<GLsizei>(indices.size());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                     indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    ~BareDraw() {
        glDeleteBuffers(2, buffers_);
        // Behind the engine's state cache.
        ccGLInvalidateStateCache();
        CCDirector::sharedDirector()->setProjection(kCCDirectorProjectionDefault);
    }

    void frame() {
        const GLsizei stride = sizeof(ccV3F_C4B_T2F);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(name_);
        glUniformMatrix4fv(mvpLocation_, 1, GL_FALSE, f_.mvp.mat);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, f_.batch->getTexture()->getName());
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
        for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, vertices)));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, colors)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, texCoords)));
        glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr);
        glFinish();
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

private:
    Frame& f_;
    GLuint name_ = 0;
    GLint mvpLocation_ = -1;
    GLuint buffers_[2] = {0, 0};
    GLsizei indexCount_ = 0;
};

void BareGL(benchmark::State& state) {
    Frame& f = frame();
    if (!f.ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    BareDraw bare(f);
    for (auto _ : state) bare.frame();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The engine's frame and the bare one taking turns, so that a loaded
// machine weighs on both alike: medians of each.
void Paired(benchmark::State& state) {
    Frame& f = frame();
    if (!f.ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    std::vector<double> engine;
    std::vector<double> bare;
    for (auto _ : state) {
        ccGLInvalidateStateCache();
        CCDirector::sharedDirector()->setProjection(kCCDirectorProjectionDefault);
        const auto t0 = Clock::now();
        drawEngineFrame(f);
        const auto t1 = Clock::now();
        {
            BareDraw draw(f);
            const auto t2 = Clock::now();
            draw.frame();
            const auto t3 = Clock::now();
            bare.push_back(ms(t2, t3));
        }
        engine.push_back(ms(t0, t1));
    }
    state.counters["engine_ms"] = median(engine);
    state.counters["bare_ms"] = median(bare);
}

BENCHMARK(EngineBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BareGL)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(EngineBatchMoving)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(Paired)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4.0);

}  // namespace

int main(int argc, char** argv) {
    bench_support::keepHeap();
    benchmark::Initialize(&argc, argv);
    bench_support::KeepingReporter reporter(bench_support::KeepingReporter::Key::Function);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto engine = reporter.times.find("EngineBatch");
    const auto bare = reporter.times.find("BareGL");
    std::fflush(stdout);
    if (engine != reporter.times.end() && bare != reporter.times.end() && bare->second > 0) {
        std::printf("1000 sprites in a batch node: engine %.2f ms, bare GL %.2f ms per frame: %.2fx (goal <= 1.1x)\n",
                    engine->second, bare->second, engine->second / bare->second);
    }
    for (const auto& run : reporter.runs) {
        if (run.run_name.function_name != "Paired") continue;
        const double ours = run.counters.at("engine_ms");
        const double theirs = run.counters.at("bare_ms");
        std::printf("taking turns, medians: engine %.2f ms, bare GL %.2f ms per frame: %.2fx (goal <= 1.1x)\n", ours,
                    theirs, theirs > 0 ? ours / theirs : 0.0);
    }
    if (frame().scene) frame().scene->release();
    benchmark::Shutdown();
    return 0;
}
