// A particle system that draws each particle as a textured, tinted and
// turned square, all of them in one draw call from a vertex buffer; as a
// child of a CCParticleBatchNode it leaves its drawing to the batch.
#pragma once

#include <GLES2/gl2.h>

#include <algorithm>
#include <vector>

#include "engine/CCParticleSystem.h"

namespace cocos2d {

class CCSpriteFrame;

class CCParticleSystemQuad : public CCParticleSystem {
public:
    CREATE_FUNC(CCParticleSystemQuad)
    static CCParticleSystemQuad* create(const char* plistFile);
    static CCParticleSystemQuad* createWithTotalParticles(unsigned int numberOfParticles);

    CCParticleSystemQuad() = default;
    ~CCParticleSystemQuad() override;

    bool initWithTotalParticles(unsigned int numberOfParticles) override;

    // The texture, showing only the rectangle (points, from the top left).
    void setTextureWithRect(CCTexture2D* texture, const CCRect& rect);
    // The whole texture.
    void setTexture(CCTexture2D* texture) override;
    // The frame's texture and rectangle (frames that are not rotated).
    void setDisplayFrame(CCSpriteFrame* spriteFrame);

    void updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition) override;
    void postStep() override;
    void draw() override;
    // More particles than allocated grow the buffers (up to kMaxParticles).
    void setTotalParticles(unsigned int totalParticles) override;

    const std::vector<ccV3F_C4B_T2F_Quad>& getQuads() const { return m_pQuads; }
    // The quads of the particles placed by the last step.
    size_t getDrawnQuadCount() const { return std::min<size_t>(m_uParticleIdx, m_pQuads.size()); }

private:
    void initTexCoordsWithRect(const CCRect& rect);
    bool allocate(unsigned int numberOfParticles);
    void releaseBuffers();

    std::vector<ccV3F_C4B_T2F_Quad> m_pQuads;
    std::vector<GLushort> m_pIndices;
    // Texture coordinates every particle shows: bl, br, tl, tr.
    ccTex2F m_texCoords[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    GLuint m_pBuffersVBO[2] = {0, 0};
    // The index buffer holds this many particles' indices.
    unsigned int m_uIndicesUploaded = 0;
};

}  // namespace cocos2d
