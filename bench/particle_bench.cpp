// 1,000 particles updated and drawn per frame (headless, 640 x 1136)
// against a bare loop doing the same work:
//   EngineParticles  a full CCParticleSystemQuad of 1,000 particles in
//                    gravity mode: one update of 1/60 s, then its visit
//   BareGL           the same 1,000 particles as plain structs: position and
//                    velocity stepped, four corners written per particle, one
//                    buffer upload and one indexed draw with the same program,
//                    texture and blending
// The particles stand still (no speed, no gravity), so both draw the same
// quads frame after frame while doing all the stepping arithmetic.
// Both clear the frame first and finish it (glFinish) before the next.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCGLProgram.h"
#include "engine/CCImage.h"
#include "engine/CCParticleSystemQuad.h"
#include "engine/CCScene.h"
#include "engine/CCShaderCache.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "engine/ccGLStateCache.h"
#include "engine/kazmath_GL.h"
#include "bench_support.h"

using namespace cocos2d;

namespace {

// Serves both as the headless surface size and as the design resolution, so the exact-fit scale is
// 1 on each axis.
constexpr int kWidth = 640;
constexpr int kHeight = 1136;
constexpr unsigned int kParticles = 1000;
// One frame at 60 Hz; the engine's update and the bare loop's stepping both use it.
constexpr float kDt = 1.0f / 60;

// State built once by frame() and shared by both benchmarks; ready is true only when the system
// holds all kParticles particles.
struct Frame {
    CCScene* scene = nullptr;
    CCParticleSystemQuad* system = nullptr;
    CCTexture2D* texture = nullptr;
    bool ready = false;
};

// Sets up the view, texture, particle system and scene on a call that finds ready false; a failed
// headless init returns with ready false, and the benchmarks then skip.
Frame& frame() {
    static Frame f;
    if (f.ready) return f;
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (!view->initHeadless(kWidth, kHeight)) return f;
    view->setDesignResolutionSize(kWidth, kHeight, kResolutionExactFit);
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(view);

    // A 16 x 16 soft dot.
    std::vector<unsigned char> rgba(16 * 16 * 4);
    // Pixels with dx*dx + dy*dy < 49, within 7 of (8, 8), are opaque white, the rest alpha 32; for
    // example (15, 8) gives 49 and so alpha 32.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            unsigned char* p = &rgba[static_cast<size_t>(y * 16 + x) * 4];
            const int dx = x - 8, dy = y - 8;
            p[0] = p[1] = p[2] = 255;
            p[3] = dx * dx + dy * dy < 49 ? 255 : 32;
        }
    }
    CCImage* image = new CCImage();
    // Raw RGBA data of 16 x 16 pixels at 8 bits per component.
    image->initWithImageData(rgba.data(), static_cast<int>(rgba.size()), CCImage::kFmtRawData, 16, 16, 8);
    f.texture = CCTextureCache::sharedTextureCache()->addUIImage(image, "bench-particle");
    image->release();

    // Long-lived particles so the system stays full: every frame moves and
    // draws all 1,000.
    f.system = CCParticleSystemQuad::createWithTotalParticles(kParticles);
    f.system->setTexture(f.texture);
    f.system->setDuration(kCCParticleDurationInfinity);
    // A life of 1e6 s keeps every particle alive for the whole run, and 1e6 per second asks for
    // about 16,667 births in one kDt step, far more than the 1,000 slots.
    f.system->setLife(1.0e6f);
    f.system->setEmissionRate(1.0e6f);
    f.system->setAngle(90);
    f.system->setAngleVar(60);
    f.system->setStartSize(12);
    // Size and colour stay as they start, so every frame draws the same quads.
    f.system->setEndSize(kCCParticleStartSizeEqualToEndSize);
    f.system->setStartColor(ccColor4F{1, 0.6f, 0.2f, 0.8f});
    f.system->setEndColor(ccColor4F{1, 0.6f, 0.2f, 0.8f});
    // Births spread over plus or minus 200 by 300 around the system's position.
    f.system->setPosVar(CCPoint(200, 300));
    f.system->setPositionType(kCCPositionTypeGrouped);
    f.system->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    // A fixed seed gives every run the same layout.
    f.system->setRandomSeed(7);
    f.scene = CCScene::create();
    // Retained so the scene outlives the pool drained below; main releases it.
    f.scene->retain();
    f.scene->addChild(f.system);
    director->runWithScene(f.scene);
    director->drawScene();  // the scene enters and every cache fills
    f.system->update(kDt);  // all 1,000 are born
    // Drains the current autorelease pool once here, since the benchmark loops never drain one.
    CCPoolManager::sharedPoolManager()->pop();
    // Ready only if the first update produced all 1,000 particles.
    f.ready = f.system->getParticleCount() == kParticles;
    return f;
}

void EngineParticles(benchmark::State& state) {
    Frame& f = frame();
    if (!f.ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    // BareGL binds GL state directly, so the engine's state cache and projection are reset before
    // the engine draws.
    ccGLInvalidateStateCache();
    CCDirector::sharedDirector()->setProjection(kCCDirectorProjectionDefault);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        f.system->update(kDt);
        // The push and pop keep visit's transforms from piling up on the modelview stack across
        // frames.
        kmGLPushMatrix();
        f.scene->visit();
        kmGLPopMatrix();
        // glFinish puts the GPU's work inside each iteration's real time.
        glFinish();
    }
    state.counters["particles"] = f.system->getParticleCount();
}

// A particle's centre, velocity, side length and colour, taken from the engine's quad.
struct BareParticle {
    float x, y, vx, vy, size;
    ccColor4B colour;
};

void BareGL(benchmark::State& state) {
    Frame& f = frame();
    if (!f.ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    // The engine's particles as they are now, then stepped on their own.
    std::vector<BareParticle> particles;
    for (const ccV3F_C4B_T2F_Quad& q : f.system->getQuads()) {
        // Side and centre come from the quad's corners: bl.x 100 and tr.x 112 give size 12 and
        // centre x 106; velocity starts at zero.
        const float size = q.tr.vertices.x - q.bl.vertices.x;
        particles.push_back(
            BareParticle{q.bl.vertices.x + size / 2, q.bl.vertices.y + size / 2, 0, 0, size, q.bl.colors});
    }
    std::vector<ccV3F_C4B_T2F_Quad> quads(particles.size());
    // The first quad's texture coordinates are reused for every particle.
    const ccV3F_C4B_T2F_Quad& model = f.system->getQuads()[0];
    std::vector<GLushort> indices;
    // Each quad's corners bl, br, tl, tr (v to v+3) form triangles bl-br-tl and tr-tl-br; 1,000
    // quads give 6,000 indices, and the highest vertex, 3,999, fits a GLushort.
    for (GLushort i = 0; i < particles.size(); ++i) {
        const GLushort v = static_cast<GLushort>(i * 4);
        indices.insert(indices.end(),
                       {v, static_cast<GLushort>(v + 1), static_cast<GLushort>(v + 2), static_cast<GLushort>(v + 3),
                        static_cast<GLushort>(v + 2), static_cast<GLushort>(v + 1)});
    }
    GLuint buffers[2];
    // buffers[0] takes the vertices each frame; buffers[1] holds the fixed indices.
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);

    kmMat4 projection, modelview, mvp;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    // The MVP is projection times modelview times a shift to the view's centre, the position
    // frame() gives the system.
    kmMat4Translation(&mvp, kWidth / 2.0f, kHeight / 2.0f, 0);
    kmMat4Multiply(&modelview, &modelview, &mvp);
    kmMat4Multiply(&mvp, &projection, &modelview);
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
    const GLuint name = program->getProgram();
    // The uniform location is looked up once, outside the timed loop.
    const GLint mvpLocation = glGetUniformLocation(name, "CC_MVPMatrix");
    const GLsizei stride = sizeof(ccV3F_C4B_T2F);
    // Stepped with the system's own gravity, so both do the same arithmetic.
    const float gravity = f.system->getGravity().y;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        for (size_t i = 0; i < particles.size(); ++i) {
            BareParticle& p = particles[i];
            p.vy += gravity * kDt;
            p.x += p.vx * kDt;
            p.y += p.vy * kDt;
            const float h = p.size / 2;
            ccV3F_C4B_T2F_Quad& q = quads[i];
            q.bl = {{p.x - h, p.y - h, 0}, p.colour, model.bl.texCoords};
            q.br = {{p.x + h, p.y - h, 0}, p.colour, model.br.texCoords};
            q.tl = {{p.x - h, p.y + h, 0}, p.colour, model.tl.texCoords};
            q.tr = {{p.x + h, p.y + h, 0}, p.colour, model.tr.texCoords};
        }
        // Program, matrix, texture and blending are set each frame, as a draw would.
        glUseProgram(name);
        glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, mvp.mat);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, f.texture->getName());
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        // All quads are uploaded again each frame as stream data.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(quads[0])), quads.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        // Attributes 0, 1 and 2 take position, colour and texture coordinates, described by
        // offsets into the bound vertex buffer.
        for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, vertices)));
        // Colours are unsigned bytes normalised to 0..1.
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, colors)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ccV3F_C4B_T2F, texCoords)));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        // Unbinding leaves no buffer bound for the engine's later draws.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glFinish();
    }
    glDeleteBuffers(2, buffers);
    // Behind the engine's state cache.
    ccGLInvalidateStateCache();
    CCDirector::sharedDirector()->setProjection(kCCDirectorProjectionDefault);
}

// Real time counts the waits in glFinish; the registered names gain the suffixes main looks up.
BENCHMARK(EngineParticles)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BareGL)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench_support::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These keys must match the registered names with their arguments exactly.
    const auto engine = reporter.times.find("EngineParticles/min_time:2.000/real_time");
    const auto bare = reporter.times.find("BareGL/min_time:2.000/real_time");
    std::fflush(stdout);
    // The ratio is printed only when both benchmarks ran and the bare time is above zero.
    if (engine != reporter.times.end() && bare != reporter.times.end() && bare->second > 0) {
        std::printf("1000 particles updated and drawn: engine %.0f us, bare loop %.0f us per frame: %.2fx\n",
                    engine->second, bare->second, engine->second / bare->second);
    }
    // Releases the retain taken in frame().
    if (frame().scene) frame().scene->release();
    benchmark::Shutdown();
    return 0;
}
