// The one store of quads (CCTextureAtlas holds one; batch nodes, atlas nodes,
// tile layers and the particle batch node draw through theirs): quads of
// textured, tinted vertices kept in one vertex buffer and drawn with
// the program, texture and blending already set up: one draw call for every
// 16,384 quads (the indices are 16-bit). The buffer goes to GL when drawn,
// whole after the quads grew, otherwise only the range marked changed.
#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <vector>

#include "engine/ccTypes.h"

namespace cocos2d::detail {

class QuadBuffer {
public:
    // Quads one draw call holds.
    static constexpr size_t kQuadsPerDraw = 65536 / 4;

    QuadBuffer() = default;
    ~QuadBuffer();
    QuadBuffer(const QuadBuffer&) = delete;
    QuadBuffer& operator=(const QuadBuffer&) = delete;

    std::vector<ccV3F_C4B_T2F_Quad>& quads() { return quads_; }
    const std::vector<ccV3F_C4B_T2F_Quad>& quads() const { return quads_; }
    size_t size() const { return quads_.size(); }

    // The quads from first to last (inclusive) changed.
    void markChanged(size_t first, size_t last);
    // Every quad changed (or some were added or removed).
    void markAllChanged() { allChanged_ = true; }

    // Draws count quads from first (clipped to size()); returns the draw
    // calls.
    unsigned int draw(size_t first, size_t count);
    unsigned int draw(size_t count) { return draw(0, count); }
    unsigned int draw() { return draw(0, quads_.size()); }

private:
    std::vector<ccV3F_C4B_T2F_Quad> quads_;
    GLuint buffers_[2] = {0, 0};
    size_t vertexCapacity_ = 0;  // quads the vertex buffer holds
    size_t indexQuads_ = 0;      // quads the index buffer covers
    bool allChanged_ = true;
    // The changed range; none while first > last.
    size_t changedFirst_ = 1;
    size_t changedLast_ = 0;
};

}  // namespace cocos2d::detail
