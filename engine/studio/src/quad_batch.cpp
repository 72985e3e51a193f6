#include "quad_batch.h"

#include <cstddef>

#include "engine/CCGLProgram.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureAtlas.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"

namespace cocos2d {
namespace extension {
namespace {

// Quads whose vertices 16-bit indices still reach.
constexpr size_t kMaxQuads = 65536 / 4;

}  // namespace

QuadBatch& QuadBatch::shared() {
    static QuadBatch batch;
    return batch;
}

void QuadBatch::begin(CCGLProgram* program, CCTextureAtlas* atlas) {
    m_quads.clear();
    m_texture = nullptr;
    m_atlas = atlas;
    program->use();
    program->setUniformsForBuiltins();
}

void QuadBatch::startRun(CCTexture2D* texture, const ccBlendFunc& blend) {
    if (texture != m_texture || blend.src != m_blend.src || blend.dst != m_blend.dst || m_quads.size() >= kMaxQuads) {
        flush();
        m_texture = texture;
        m_blend = blend;
    }
}

void QuadBatch::add(CCTexture2D* texture, const ccBlendFunc& blend, const ccV3F_C4B_T2F_Quad& quad) {
    startRun(texture, blend);
    m_quads.push_back(quad);
}

void QuadBatch::add(CCTexture2D* texture, const ccBlendFunc& blend, const ccV3F_C4B_T2F_Quad& quad,
                    const CCAffineTransform& t) {
    startRun(texture, blend);
    m_quads.push_back(quad);
    ccV3F_C4B_T2F_Quad& moved = m_quads.back();
    for (ccV3F_C4B_T2F* v : {&moved.tl, &moved.bl, &moved.tr, &moved.br}) {
        const float x = v->vertices.x;
        const float y = v->vertices.y;
        v->vertices.x = t.a * x + t.c * y + t.tx;
        v->vertices.y = t.b * x + t.d * y + t.ty;
    }
}

void QuadBatch::end() {
    flush();
    m_atlas = nullptr;
}

void QuadBatch::flush() {
    if (m_quads.empty() || !m_texture) {
        m_quads.clear();
        return;
    }
    if (m_atlas) {
        ccGLBlendFunc(m_blend.src, m_blend.dst);
        m_atlas->removeAllQuads();
        m_atlas->insertQuads(m_quads.data(), 0, static_cast<unsigned int>(m_quads.size()));
        m_atlas->setTexture(m_texture);
        m_atlas->drawNumberOfQuads(static_cast<unsigned int>(m_quads.size()));
        m_quads.clear();
        return;
    }
    // Each quad is tl, bl, tr, br: two triangles.
    const size_t needed = m_quads.size() * 6;
    if (m_indices.size() < needed) {
        m_indices.reserve(kMaxQuads * 6);
        for (size_t q = m_indices.size() / 6; q < m_quads.size(); ++q) {
            const auto base = static_cast<unsigned short>(q * 4);
            m_indices.insert(m_indices.end(),
                             {base, static_cast<unsigned short>(base + 1), static_cast<unsigned short>(base + 2),
                              static_cast<unsigned short>(base + 3), static_cast<unsigned short>(base + 2),
                              static_cast<unsigned short>(base + 1)});
        }
    }
    ccGLBlendFunc(m_blend.src, m_blend.dst);
    ccGLBindTexture2D(m_texture->getName());
    ccGLVertexAttribPointers(&m_quads.front().tl);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(needed), GL_UNSIGNED_SHORT, m_indices.data());
    CC_INCREMENT_GL_DRAWS(1);
    m_quads.clear();
}

}  // namespace extension
}  // namespace cocos2d
