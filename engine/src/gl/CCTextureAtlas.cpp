#include "engine/CCTextureAtlas.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"
#include "gl/quad_buffer.h"

namespace cocos2d {

namespace {

// Quads one atlas holds: what 32-bit counts and the vertex buffer allow.
constexpr unsigned int kMaxQuads = 1u << 22;

}  // namespace

CCTextureAtlas* CCTextureAtlas::create(const char* file, unsigned int capacity) {
    auto* atlas = new CCTextureAtlas();
    return ccAutoreleased(atlas, atlas->initWithFile(file, capacity));
}

CCTextureAtlas* CCTextureAtlas::createWithTexture(CCTexture2D* texture, unsigned int capacity) {
    auto* atlas = new CCTextureAtlas();
    return ccAutoreleased(atlas, atlas->initWithTexture(texture, capacity));
}

CCTextureAtlas::CCTextureAtlas() : m_pBuffer(std::make_unique<detail::QuadBuffer>()) {}

CCTextureAtlas::~CCTextureAtlas() { CC_SAFE_RELEASE(m_pTexture); }

bool CCTextureAtlas::initWithFile(const char* file, unsigned int capacity) {
    CCTexture2D* texture = file ? CCTextureCache::sharedTextureCache()->addImage(file) : nullptr;
    if (!texture) {
        CCLog("cocos2d: CCTextureAtlas: could not load '%s'", file ? file : "(null)");
        return false;
    }
    return initWithTexture(texture, capacity);
}

bool CCTextureAtlas::initWithTexture(CCTexture2D* texture, unsigned int capacity) {
    if (!texture) return false;
    setTexture(texture);
    m_pBuffer->quads().clear();
    m_uCapacity = std::min(capacity, kMaxQuads);
    m_pBuffer->quads().reserve(m_uCapacity);
    m_pBuffer->markAllChanged();
    m_bDirty = true;
    return true;
}

void CCTextureAtlas::setTexture(CCTexture2D* texture) { ccSetRetained(m_pTexture, texture); }

unsigned int CCTextureAtlas::getTotalQuads() const { return static_cast<unsigned int>(m_pBuffer->size()); }

ccV3F_C4B_T2F_Quad* CCTextureAtlas::getQuads() {
    return m_pBuffer->quads().empty() ? nullptr : m_pBuffer->quads().data();
}

void CCTextureAtlas::setDirty(bool dirty) {
    m_bDirty = dirty;
    if (dirty) m_pBuffer->markAllChanged();
}

const char* CCTextureAtlas::description() {
    char text[64];
    std::snprintf(text, sizeof text, "<CCTextureAtlas | totalQuads = %u>", getTotalQuads());
    m_sDescription = text;
    return m_sDescription.c_str();
}

bool CCTextureAtlas::checkIndex(unsigned int index, unsigned int limit, const char* operation) const {
    if (index < limit) return true;
    CCLog("cocos2d: CCTextureAtlas: %s: index %u out of range (%u quads)", operation, index, getTotalQuads());
    return false;
}

void CCTextureAtlas::updateQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned int index) {
    if (!quad || !checkIndex(index, getTotalQuads(), "updateQuad")) return;
    m_pBuffer->quads()[index] = *quad;
    m_pBuffer->markChanged(index, index);
    m_bDirty = true;
}

void CCTextureAtlas::insertQuad(const ccV3F_C4B_T2F_Quad* quad, unsigned int index) { insertQuads(quad, index, 1); }

void CCTextureAtlas::insertQuads(const ccV3F_C4B_T2F_Quad* quads, unsigned int index, unsigned int amount) {
    if (!quads || amount == 0 || !checkIndex(index, getTotalQuads() + 1, "insertQuads")) return;
    if (amount > kMaxQuads - getTotalQuads()) {
        CCLog("cocos2d: CCTextureAtlas: insertQuads: more than %u quads", kMaxQuads);
        return;
    }
    auto& store = m_pBuffer->quads();
    if (getTotalQuads() + amount > m_uCapacity) resizeCapacity(std::max(getTotalQuads() + amount, m_uCapacity * 2));
    store.insert(store.begin() + index, quads, quads + amount);
    m_pBuffer->markAllChanged();
    m_bDirty = true;
}

void CCTextureAtlas::insertQuadFromIndex(unsigned int fromIndex, unsigned int newIndex) {
    const unsigned int total = getTotalQuads();
    if (!checkIndex(fromIndex, total, "insertQuadFromIndex") || !checkIndex(newIndex, total, "insertQuadFromIndex")) {
        return;
    }
    if (fromIndex == newIndex) return;
    auto& store = m_pBuffer->quads();
    if (fromIndex < newIndex) {
        std::rotate(store.begin() + fromIndex, store.begin() + fromIndex + 1, store.begin() + newIndex + 1);
    } else {
        std::rotate(store.begin() + newIndex, store.begin() + fromIndex, store.begin() + fromIndex + 1);
    }
    m_pBuffer->markChanged(std::min(fromIndex, newIndex), std::max(fromIndex, newIndex));
    m_bDirty = true;
}

void CCTextureAtlas::removeQuadAtIndex(unsigned int index) { removeQuadsAtIndex(index, 1); }

void CCTextureAtlas::removeQuadsAtIndex(unsigned int index, unsigned int amount) {
    const unsigned int total = getTotalQuads();
    if (amount == 0 || !checkIndex(index, total, "removeQuadsAtIndex")) return;
    amount = std::min(amount, total - index);
    auto& store = m_pBuffer->quads();
    store.erase(store.begin() + index, store.begin() + index + amount);
    m_pBuffer->markAllChanged();
    m_bDirty = true;
}

void CCTextureAtlas::removeAllQuads() {
    m_pBuffer->quads().clear();
    m_pBuffer->markAllChanged();
    m_bDirty = true;
}

bool CCTextureAtlas::resizeCapacity(unsigned int newCapacity) {
    if (newCapacity == 0 || newCapacity > kMaxQuads) return false;
    auto& store = m_pBuffer->quads();
    if (store.size() > newCapacity) {
        store.resize(newCapacity);
        m_pBuffer->markAllChanged();
    }
    store.reserve(newCapacity);
    m_uCapacity = newCapacity;
    m_bDirty = true;
    return true;
}

void CCTextureAtlas::increaseTotalQuadsWith(unsigned int amount) {
    if (amount > kMaxQuads - getTotalQuads()) return;
    const unsigned int total = getTotalQuads() + amount;
    if (total > m_uCapacity) resizeCapacity(total);
    m_pBuffer->quads().resize(total, ccV3F_C4B_T2F_Quad{});
    m_pBuffer->markAllChanged();
    m_bDirty = true;
}

void CCTextureAtlas::moveQuadsFromIndex(unsigned int oldIndex, unsigned int amount, unsigned int newIndex) {
    const unsigned int total = getTotalQuads();
    if (amount == 0 || oldIndex == newIndex) return;
    if (oldIndex > total || amount > total - oldIndex || newIndex > total - amount) {
        CCLog("cocos2d: CCTextureAtlas: moveQuadsFromIndex: %u quads from %u to %u out of range (%u quads)", amount,
              oldIndex, newIndex, total);
        return;
    }
    auto& store = m_pBuffer->quads();
    if (oldIndex < newIndex) {
        std::rotate(store.begin() + oldIndex, store.begin() + oldIndex + amount, store.begin() + newIndex + amount);
    } else {
        std::rotate(store.begin() + newIndex, store.begin() + oldIndex, store.begin() + oldIndex + amount);
    }
    m_pBuffer->markChanged(std::min(oldIndex, newIndex), std::max(oldIndex, newIndex) + amount - 1);
    m_bDirty = true;
}

void CCTextureAtlas::moveQuadsFromIndex(unsigned int index, unsigned int newIndex) {
    const unsigned int total = getTotalQuads();
    if (!checkIndex(index, total + 1, "moveQuadsFromIndex") || newIndex > kMaxQuads - (total - index)) return;
    const unsigned int amount = total - index;
    auto& store = m_pBuffer->quads();
    std::vector<ccV3F_C4B_T2F_Quad> moved(store.begin() + index, store.end());
    const unsigned int end = std::max(total, newIndex + amount);
    if (end > m_uCapacity) resizeCapacity(end);
    store.resize(end, ccV3F_C4B_T2F_Quad{});
    std::copy(moved.begin(), moved.end(), store.begin() + newIndex);
    m_pBuffer->markAllChanged();
    m_bDirty = true;
}

void CCTextureAtlas::fillWithEmptyQuadsFromIndex(unsigned int index, unsigned int amount) {
    const unsigned int total = getTotalQuads();
    if (!checkIndex(index, total, "fillWithEmptyQuadsFromIndex")) return;
    amount = std::min(amount, total - index);
    if (amount == 0) return;
    auto& store = m_pBuffer->quads();
    std::fill(store.begin() + index, store.begin() + index + amount, ccV3F_C4B_T2F_Quad{});
    m_pBuffer->markChanged(index, index + amount - 1);
    m_bDirty = true;
}

void CCTextureAtlas::drawQuads() { drawNumberOfQuads(getTotalQuads(), 0); }

void CCTextureAtlas::drawNumberOfQuads(unsigned int n) { drawNumberOfQuads(n, 0); }

void CCTextureAtlas::drawNumberOfQuads(unsigned int n, unsigned int start) {
    if (n == 0 || !m_pTexture) return;
    ccGLBindTexture2D(m_pTexture->getName());
    m_pBuffer->draw(start, n);
    m_bDirty = false;
}

}  // namespace cocos2d
