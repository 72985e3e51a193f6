// Quads of one texture kept in one vertex buffer and drawn in one call
// (every 16,384 quads more add one): the store of batch nodes, atlas nodes
// and tile layers. Quads count from 0; the total is what is drawn, the
// capacity what is held before the store grows.
//
// An index past the total (or past the total plus one, for an insert)
// changes nothing and prints one console line. An insert into a full atlas
// grows the capacity instead of writing past it.
#pragma once

#include <memory>
#include <string>

#include "engine/CCObject.h"
#include "engine/ccTypes.h"

namespace cocos2d {

class CCTexture2D;

namespace detail {
class QuadBuffer;
}

class CCTextureAtlas : public CCObject {
public:
    // Null when the image cannot be loaded.
    static CCTextureAtlas* create(const char* file, unsigned int capacity);
    static CCTextureAtlas* createWithTexture(CCTexture2D* texture, unsigned int capacity);

    CCTextureAtlas();
    ~CCTextureAtlas() override;

    bool initWithFile(const char* file, unsigned int capacity);
    // A null texture is refused.
    bool initWithTexture(CCTexture2D* texture, unsigned int capacity);

    void updateQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned int index);
    // Quads from index on move up by one.
    void insertQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned int index);
    void insertQuads(const ccV3F_C4B_T2F_Quad* quads, unsigned int index, unsigned int amount);
    // Moves the quad at fromIndex to newIndex, the ones between closing up.
    void insertQuadFromIndex(unsigned int fromIndex, unsigned int newIndex);
    void removeQuadAtIndex(unsigned int index);
    void removeQuadsAtIndex(unsigned int index, unsigned int amount);
    void removeAllQuads();
    // False for 0; a capacity below the total drops the quads beyond it.
    bool resizeCapacity(unsigned int newCapacity);
    // Adds empty quads at the end (the capacity grows to hold them).
    void increaseTotalQuadsWith(unsigned int amount);
    // Moves amount quads from oldIndex so that they start at newIndex.
    void moveQuadsFromIndex(unsigned int oldIndex, unsigned int amount, unsigned int newIndex);
    // Moves the quads from index to the end so that they start at newIndex
    // (the capacity grows when they pass the end).
    void moveQuadsFromIndex(unsigned int index, unsigned int newIndex);
    // Zeroes amount quads from index (within the total).
    void fillWithEmptyQuadsFromIndex(unsigned int index, unsigned int amount);

    // Bind the texture and draw with the program and blending in force.
    void drawNumberOfQuads(unsigned int n);
    void drawNumberOfQuads(unsigned int n, unsigned int start);
    void drawQuads();

    unsigned int getTotalQuads() const;
    unsigned int getCapacity() const { return m_uCapacity; }
    CCTexture2D* getTexture() { return m_pTexture; }
    void setTexture(CCTexture2D* texture);
    // The total quads, in order (null when there are none); a change made
    // through it is drawn once setDirty(true) says so.
    ccV3F_C4B_T2F_Quad* getQuads();
    // The quads changed behind the atlas's back: the next draw sends them all.
    void setDirty(bool dirty);
    bool isDirty() const { return m_bDirty; }
    const char* description();

    // The store itself, for the engine's drawers.
    detail::QuadBuffer& buffer() { return *m_pBuffer; }

private:
    bool checkIndex(unsigned int index, unsigned int limit, const char* operation) const;

    CCTexture2D* m_pTexture = nullptr;
    std::unique_ptr<detail::QuadBuffer> m_pBuffer;
    unsigned int m_uCapacity = 0;
    bool m_bDirty = false;
    std::string m_sDescription;
};

}  // namespace cocos2d
