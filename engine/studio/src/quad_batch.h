// Collects textured quads that share a texture and blend function and draws
// each run with one call, in the model-view space current at begin(): from
// client memory, or through a texture atlas's vertex buffer when begin() is
// given one (a batch node's, which sends far more quads a frame).
#pragma once

#include <vector>

#include "engine/CCAffineTransform.h"
#include "engine/ccTypes.h"

namespace cocos2d {

class CCGLProgram;
class CCTexture2D;
class CCTextureAtlas;

namespace extension {

class QuadBatch {
public:
    // The batch of the drawing thread (the main thread).
    static QuadBatch& shared();

    // Uses the program with the current matrices; the atlas, when given, until
    // end().
    void begin(CCGLProgram* program, CCTextureAtlas* atlas = nullptr);
    void add(CCTexture2D* texture, const ccBlendFunc& blend, const ccV3F_C4B_T2F_Quad& quad);
    // The quad with its vertices moved by the transform.
    void add(CCTexture2D* texture, const ccBlendFunc& blend, const ccV3F_C4B_T2F_Quad& quad,
             const CCAffineTransform& transform);
    // Draws what is left.
    void end();
    // The atlas given to begin(), until end().
    CCTextureAtlas* atlas() const { return m_atlas; }

private:
    // Flushes when the run changes or is full.
    void startRun(CCTexture2D* texture, const ccBlendFunc& blend);
    void flush();

    std::vector<ccV3F_C4B_T2F_Quad> m_quads;
    std::vector<unsigned short> m_indices;
    CCTexture2D* m_texture = nullptr;
    CCTextureAtlas* m_atlas = nullptr;
    ccBlendFunc m_blend{0, 0};
};

}  // namespace extension
}  // namespace cocos2d
