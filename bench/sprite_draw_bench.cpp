// 1,000 sprites drawn per frame (headless, 640 x 1136) against a bare GL
// loop drawing the same quads with the same program, texture and blending:
//   EngineSprites  a scene of 1,000 CCSprite visited
//   BareGL         per quad: its MVP uniform, three attribute pointers and
//                  the draw (matrices computed once, outside the loop)
// Both clear the frame first and finish it (glFinish) before the next.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/CCAffineTransform.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCGLProgram.h"
#include "engine/CCImage.h"
#include "engine/CCScene.h"
#include "engine/CCShaderCache.h"
#include "engine/CCSprite.h"
#include "engine/CCTexture2D.h"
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
    CCTexture2D* texture = nullptr;
    std::vector<ccV3F_C4B_T2F_Quad> quads;
    std::vector<kmMat4> mvp;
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

    // A 32 x 32 disc with soft edges, premultiplied when loaded.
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
    f.texture = CCTextureCache::sharedTextureCache()->addUIImage(image, "bench-sprite");
    image->release();

    f.scene = CCScene::create();
    f.scene->retain();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> px(16, kWidth - 16);
    std::uniform_real_distribution<float> py(16, kHeight - 16);
    for (int i = 0; i < kSprites; ++i) {
        CCSprite* sprite = CCSprite::createWithTexture(f.texture);
        sprite->setPosition(px(rng), py(rng));
        f.scene->addChild(sprite);
    }
    director->runWithScene(f.scene);
    director->drawScene();  // the scene enters and every cache fills
    CCPoolManager::sharedPoolManager()->pop();

    // The same quads and matrices for the bare loop.
    kmMat4 projection, view3d, pv;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &view3d);
    kmMat4Multiply(&pv, &projection, &view3d);
    for (CCObject* object : f.scene->getChildren()->objects()) {
        auto* sprite = static_cast<CCSprite*>(object);
        f.quads.push_back(sprite->getQuad());
        const CCAffineTransform world = sprite->nodeToWorldTransform();
        kmMat4 model, mvp;
        CGAffineToGL(&world, model.mat);
        kmMat4Multiply(&mvp, &pv, &model);
        f.mvp.push_back(mvp);
    }
    f.ready = true;
    return f;
}

void EngineSprites(benchmark::State& state) {
    Frame& f = frame();
    if (!f.ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    ccGLInvalidateStateCache();
    CCDirector::sharedDirector()->setProjection(kCCDirectorProjectionDefault);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        kmGLPushMatrix();
        f.scene->visit();
        kmGLPopMatrix();
        glFinish();
    }
}

void BareGL(benchmark::State& state) {
    Frame& f = frame();
    if (!f.ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
    const GLuint name = program->getProgram();
    const GLint mvpLocation = glGetUniformLocation(name, "CC_MVPMatrix");
    const GLsizei stride = sizeof(ccV3F_C4B_T2F);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(name);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, f.texture->getName());
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
        for (size_t i = 0; i < f.quads.size(); ++i) {
            const auto* base = reinterpret_cast<const unsigned char*>(&f.quads[i]);
            glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, f.mvp[i].mat);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(ccV3F_C4B_T2F, vertices));
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(ccV3F_C4B_T2F, texCoords));
            glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(ccV3F_C4B_T2F, colors));
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glFinish();
    }
    // Behind the engine's state cache.
    ccGLInvalidateStateCache();
    CCDirector::sharedDirector()->setProjection(kCCDirectorProjectionDefault);
}

BENCHMARK(EngineSprites)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BareGL)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench_support::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto engine = reporter.times.find("EngineSprites/min_time:2.000/real_time");
    const auto bare = reporter.times.find("BareGL/min_time:2.000/real_time");
    std::fflush(stdout);
    if (engine != reporter.times.end() && bare != reporter.times.end() && bare->second > 0) {
        std::printf("1000 sprites: engine %.2f ms, bare GL %.2f ms per frame: %.2fx (goal <= 1.3x)\n", engine->second,
                    bare->second, engine->second / bare->second);
    }
    if (frame().scene) frame().scene->release();
    benchmark::Shutdown();
    return 0;
}
