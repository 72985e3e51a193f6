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
// Each clears the frame first and finishes it (glFinish) before the next.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <malloc.h>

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

void BareGL(benchmark::State& state) {
    Frame& f = frame();
    if (!f.ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
    const GLuint name = program->getProgram();
    const GLint mvpLocation = glGetUniformLocation(name, "CC_MVPMatrix");
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.quads.size() * sizeof(ccV3F_C4B_T2F_Quad)), f.quads.data(),
                 GL_STATIC_DRAW);
    std::vector<GLushort> indices;
    for (size_t i = 0; i < f.quads.size(); ++i) {
        const auto v = static_cast<GLushort>(i * 4);
        indices.insert(indices.end(),
                       {v, static_cast<GLushort>(v + 1), static_cast<GLushort>(v + 2), static_cast<GLushort>(v + 3),
                        static_cast<GLushort>(v + 2), static_cast<GLushort>(v + 1)});
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(ccV3F_C4B_T2F);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(name);
        glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, f.mvp.mat);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, f.batch->getTexture()->getName());
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, vertices)));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, colors)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, texCoords)));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDeleteBuffers(2, buffers);
    // Behind the engine's state cache.
    ccGLInvalidateStateCache();
    CCDirector::sharedDirector()->setProjection(kCCDirectorProjectionDefault);
}

BENCHMARK(EngineBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BareGL)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(EngineBatchMoving)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    // As in the tile map benchmark: the heap kept, so the software
    // rasterizer's per-draw buffers do not swing either side.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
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
    if (frame().scene) frame().scene->release();
    benchmark::Shutdown();
    return 0;
}
