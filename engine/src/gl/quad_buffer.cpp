#include "gl/quad_buffer.h"

#include <algorithm>
#include <cstdint>

#include "engine/CCGLProgram.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"

namespace cocos2d::detail {

QuadBuffer::~QuadBuffer() {
    if (buffers_[0] || buffers_[1]) glDeleteBuffers(2, buffers_);
}

void QuadBuffer::markChanged(size_t first, size_t last) {
    if (allChanged_) return;
    if (changedFirst_ > changedLast_) {
        changedFirst_ = first;
        changedLast_ = last;
        return;
    }
    changedFirst_ = std::min(changedFirst_, first);
    changedLast_ = std::max(changedLast_, last);
}

unsigned int QuadBuffer::draw(size_t start, size_t count) {
    if (start >= quads_.size()) return 0;
    count = std::min(count, quads_.size() - start);
    if (count == 0) return 0;
    if (!buffers_[0]) {
        glGenBuffers(2, buffers_);
        vertexCapacity_ = indexQuads_ = 0;
    }
    constexpr size_t kQuadBytes = sizeof(ccV3F_C4B_T2F_Quad);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    if (vertexCapacity_ < quads_.size()) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads_.size() * kQuadBytes), quads_.data(),
                     GL_DYNAMIC_DRAW);
        vertexCapacity_ = quads_.size();
    } else if (allChanged_) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quads_.size() * kQuadBytes), quads_.data());
    } else if (changedFirst_ <= changedLast_ && changedFirst_ < quads_.size()) {
        const size_t last = std::min(changedLast_, quads_.size() - 1);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(changedFirst_ * kQuadBytes),
                        static_cast<GLsizeiptr>((last - changedFirst_ + 1) * kQuadBytes), &quads_[changedFirst_]);
    }
    // Nothing changed until marked.
    allChanged_ = false;
    changedFirst_ = 1;
    changedLast_ = 0;

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    const size_t perDraw = std::min(count, kQuadsPerDraw);
    if (indexQuads_ < perDraw) {
        // Quad i: its vertices tl, bl, tr, br are 4i to 4i + 3; two
        // triangles (tl, bl, tr) and (br, tr, bl).
        std::vector<GLushort> indices(perDraw * 6);
        for (size_t i = 0; i < perDraw; ++i) {
            const auto v = static_cast<GLushort>(i * 4);
            GLushort* index = &indices[i * 6];
            index[0] = v;
            index[1] = static_cast<GLushort>(v + 1);
            index[2] = static_cast<GLushort>(v + 2);
            index[3] = static_cast<GLushort>(v + 3);
            index[4] = static_cast<GLushort>(v + 2);
            index[5] = static_cast<GLushort>(v + 1);
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                     indices.data(), GL_STATIC_DRAW);
        indexQuads_ = perDraw;
    }

    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    constexpr GLsizei kStride = sizeof(ccV3F_C4B_T2F);
    unsigned int draws = 0;
    for (size_t done = 0; done < count; done += kQuadsPerDraw) {
        const size_t n = std::min(kQuadsPerDraw, count - done);
        const uintptr_t base = (start + done) * kQuadBytes;
        glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(base + offsetof(ccV3F_C4B_T2F, vertices)));
        glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                              reinterpret_cast<const void*>(base + offsetof(ccV3F_C4B_T2F, colors)));
        glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(base + offsetof(ccV3F_C4B_T2F, texCoords)));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
        ++draws;
    }
    // Everything else draws from client memory.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    CC_INCREMENT_GL_DRAWS(draws);
    return draws;
}

}  // namespace cocos2d::detail
