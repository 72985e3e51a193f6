// A 100 x 100 tile map drawn per frame (headless, 800 x 800) against bare GL
// drawing the same quads with the same program, texture and blending:
//   EngineTileMap   a CCTMXTiledMap of one layer of 10,000 tiles (8 x 8
//                   pixels, 16 kinds, read from zlib-compressed base64) visited
//   BareGL          the same 10,000 quads in a vertex buffer uploaded once:
//                   per frame the program, its MVP uniform, three attribute
//                   pointers and one indexed draw
//   EngineEdited    the map with one tile changed per frame (for scale)
// Each clears the frame first and finishes it (glFinish) before the next.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <zlib.h>

#include <cstddef>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCGLProgram.h"
#include "engine/CCImage.h"
#include "engine/CCScene.h"
#include "engine/CCShaderCache.h"
#include "engine/CCTMXTiledMap.h"
#include "engine/CCTexture2D.h"
#include "engine/ccGLStateCache.h"
#include "engine/kazmath_GL.h"
#include "bench_support.h"
#include "temp_dir.h"

using namespace cocos2d;

namespace {

constexpr int kSide = 800;
constexpr int kTiles = 100;
constexpr int kTile = 8;

std::string base64(const std::string& bytes) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (n > 1) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (n > 2) v |= static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
        out += n > 2 ? kAlphabet[v & 63] : '=';
    }
    return out;
}

struct Frame {
    lumira_testing::TempDir dir;
    CCScene* scene = nullptr;
    CCTMXLayer* layer = nullptr;
    std::vector<uint32_t> gids;
    std::vector<ccV3F_C4B_T2F_Quad> quads;
    kmMat4 mvp;
    bool ready = false;
};

Frame& frame() {
    static Frame f;
    if (f.ready) return f;
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (!view->initHeadless(kSide, kSide)) return f;
    view->setDesignResolutionSize(kSide, kSide, kResolutionExactFit);
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(view);

    // 32 x 32 pixels: 16 tiles of 8 x 8, each of its own opaque colour.
    std::vector<unsigned char> rgba(32 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            unsigned char* p = &rgba[static_cast<size_t>(y * 32 + x) * 4];
            const int tile = (y / 8) * 4 + x / 8;
            p[0] = static_cast<unsigned char>(tile * 16);
            p[1] = static_cast<unsigned char>(255 - tile * 16);
            p[2] = static_cast<unsigned char>((x + y) * 4);
            p[3] = 255;
        }
    }
    CCImage* image = new CCImage();
    const bool saved =
        image->initWithImageData(rgba.data(), static_cast<int>(rgba.size()), CCImage::kFmtRawData, 32, 32, 8) &&
        image->saveToFile((f.dir / "tiles.png").c_str(), false);
    image->release();
    if (!saved) return f;

    std::mt19937 rng(11);
    std::uniform_int_distribution<uint32_t> kind(1, 16);
    std::string bytes;
    for (int i = 0; i < kTiles * kTiles; ++i) {
        const uint32_t gid = kind(rng);
        f.gids.push_back(gid);
        for (int b = 0; b < 4; ++b) bytes += static_cast<char>((gid >> (8 * b)) & 0xFF);
    }
    std::string packed(compressBound(bytes.size()), '\0');
    uLongf packedSize = packed.size();
    compress(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(bytes.data()),
             bytes.size());
    packed.resize(packedSize);
    const std::string map =
        "<map orientation=\"orthogonal\" width=\"100\" height=\"100\" tilewidth=\"8\" tileheight=\"8\">"
        "<tileset firstgid=\"1\" tilewidth=\"8\" tileheight=\"8\"><image source=\"tiles.png\"/></tileset>"
        "<layer name=\"ground\" width=\"100\" height=\"100\"><data encoding=\"base64\" compression=\"zlib\">" +
        base64(packed) + "</data></layer></map>";
    CCTMXTiledMap* tiled = CCTMXTiledMap::createWithXML(map.c_str(), f.dir.path().c_str());
    if (!tiled) return f;
    f.layer = tiled->layerNamed("ground");
    f.scene = CCScene::create();
    f.scene->retain();
    f.scene->addChild(tiled);
    director->runWithScene(f.scene);
    director->drawScene();  // the scene enters and every cache fills
    CCPoolManager::sharedPoolManager()->pop();

    // The same quads, worked out from the GIDs, and the same matrix.
    CCTexture2D* texture = f.layer->getTexture();
    const float wide = static_cast<float>(texture->getPixelsWide());
    const float high = static_cast<float>(texture->getPixelsHigh());
    for (int cell = 0; cell < kTiles * kTiles; ++cell) {
        const float x = static_cast<float>(cell % kTiles * kTile);
        const float y = static_cast<float>((kTiles - 1 - cell / kTiles) * kTile);
        const uint32_t index = f.gids[static_cast<size_t>(cell)] - 1;
        const float left = static_cast<float>(index % 4 * kTile) / wide;
        const float top = static_cast<float>(index / 4 * kTile) / high;
        const float right = left + kTile / wide;
        const float bottom = top + kTile / high;
        ccV3F_C4B_T2F_Quad q;
        q.bl = {vertex3(x, y, 0), ccc4(255, 255, 255, 255), tex2(left, bottom)};
        q.br = {vertex3(x + kTile, y, 0), ccc4(255, 255, 255, 255), tex2(right, bottom)};
        q.tl = {vertex3(x, y + kTile, 0), ccc4(255, 255, 255, 255), tex2(left, top)};
        q.tr = {vertex3(x + kTile, y + kTile, 0), ccc4(255, 255, 255, 255), tex2(right, top)};
        f.quads.push_back(q);
    }
    kmMat4 projection, modelView;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
    kmMat4Multiply(&f.mvp, &projection, &modelView);
    f.ready = true;
    return f;
}

void EngineTileMap(benchmark::State& state) {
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

void EngineEdited(benchmark::State& state) {
    Frame& f = frame();
    if (!f.ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    ccGLInvalidateStateCache();
    CCDirector::sharedDirector()->setProjection(kCCDirectorProjectionDefault);
    unsigned int step = 0;
    for (auto _ : state) {
        const CCPoint tile(static_cast<float>(step % kTiles), static_cast<float>(step / kTiles % kTiles));
        f.layer->setTileGID(step % 16 + 1, tile);
        ++step;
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
        glBindTexture(GL_TEXTURE_2D, f.layer->getTexture()->getName());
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

BENCHMARK(EngineTileMap)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BareGL)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(EngineEdited)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    bench_support::keepHeap();
    benchmark::Initialize(&argc, argv);
    bench_support::KeepingReporter reporter(bench_support::KeepingReporter::Key::Function);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto engine = reporter.times.find("EngineTileMap");
    const auto bare = reporter.times.find("BareGL");
    std::fflush(stdout);
    if (engine != reporter.times.end() && bare != reporter.times.end() && bare->second > 0) {
        std::printf("100 x 100 tile map: engine %.3f ms, bare GL %.3f ms per frame: %.2fx (goal <= 1.3x)\n",
                    engine->second, bare->second, engine->second / bare->second);
    }
    if (frame().scene) frame().scene->release();
    benchmark::Shutdown();
    return 0;
}
