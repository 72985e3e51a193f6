#include "engine/CCTextureCache.h"

#include <cstdio>
#include <vector>

#include "engine/CCFileUtils.h"
#include "engine/CCImage.h"
#include "engine/CCTexture2D.h"

namespace cocos2d {

namespace {
CCTextureCache* s_sharedTextureCache = nullptr;
}

CCTextureCache* CCTextureCache::sharedTextureCache() {
    if (!s_sharedTextureCache) {
        s_sharedTextureCache = new CCTextureCache();
    }
    return s_sharedTextureCache;
}

void CCTextureCache::purgeSharedTextureCache() { CC_SAFE_RELEASE_NULL(s_sharedTextureCache); }

CCTextureCache::~CCTextureCache() {
    for (auto& entry : m_pTextures) entry.second->release();
    if (s_sharedTextureCache == this) s_sharedTextureCache = nullptr;
}

const char* CCTextureCache::description() {
    char text[64];
    std::snprintf(text, sizeof text, "<CCTextureCache | Number of textures = %zu>", m_pTextures.size());
    m_description = text;
    return m_description.c_str();
}

std::string CCTextureCache::keyFor(const char* name) {
    return CCFileUtils::sharedFileUtils()->fullPathForFilename(name);
}

CCTexture2D* CCTextureCache::addImage(const char* fileimage) {
    if (!fileimage || !*fileimage) {
        return nullptr;
    }
    const std::string fullpath = keyFor(fileimage);
    auto it = m_pTextures.find(fullpath);
    if (it != m_pTextures.end()) {
        return it->second;
    }
    CCImage* image = new CCImage();
    CCTexture2D* texture = nullptr;
    if (image->initWithImageFile(fullpath.c_str())) {
        texture = new CCTexture2D();
        if (texture->initWithImage(image)) {
            m_pTextures.emplace(fullpath, texture);
        } else {
            texture->release();
            texture = nullptr;
        }
    }
    image->release();
    if (!texture) {
        CCLog("cocos2d: Couldn't create texture for file:%s in CCTextureCache", fileimage);
    }
    return texture;
}

CCTexture2D* CCTextureCache::addUIImage(CCImage* image, const char* key) {
    if (!image) {
        return nullptr;
    }
    std::string name;
    if (key) {
        name = keyFor(key);
        auto it = m_pTextures.find(name);
        if (it != m_pTextures.end()) {
            return it->second;
        }
    }
    CCTexture2D* texture = new CCTexture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        CCLog("cocos2d: Couldn't add UIImage in CCTextureCache");
        return nullptr;
    }
    if (key) {
        m_pTextures.emplace(name, texture);
    } else {
        texture->autorelease();
    }
    return texture;
}

CCTexture2D* CCTextureCache::textureForKey(const char* key) {
    if (!key) {
        return nullptr;
    }
    auto it = m_pTextures.find(keyFor(key));
    return it == m_pTextures.end() ? nullptr : it->second;
}

void CCTextureCache::removeAllTextures() {
    std::unordered_map<std::string, CCTexture2D*> textures;
    textures.swap(m_pTextures);
    for (auto& entry : textures) entry.second->release();
}

void CCTextureCache::removeUnusedTextures() {
    std::vector<CCTexture2D*> unused;
    for (auto it = m_pTextures.begin(); it != m_pTextures.end();) {
        if (it->second->retainCount() == 1) {
            unused.push_back(it->second);
            it = m_pTextures.erase(it);
        } else {
            ++it;
        }
    }
    for (CCTexture2D* texture : unused) texture->release();
}

void CCTextureCache::removeTexture(CCTexture2D* texture) {
    if (!texture) {
        return;
    }
    for (auto it = m_pTextures.begin(); it != m_pTextures.end();) {
        if (it->second == texture) {
            it = m_pTextures.erase(it);
            texture->release();
        } else {
            ++it;
        }
    }
}

void CCTextureCache::removeTextureForKey(const char* textureKeyName) {
    if (!textureKeyName) {
        return;
    }
    auto it = m_pTextures.find(keyFor(textureKeyName));
    if (it != m_pTextures.end()) {
        CCTexture2D* texture = it->second;
        m_pTextures.erase(it);
        texture->release();
    }
}

void CCTextureCache::dumpCachedTextureInfo() {
    unsigned long long bytes = 0;
    for (auto& entry : m_pTextures) {
        CCTexture2D* t = entry.second;
        const unsigned long long size =
            static_cast<unsigned long long>(t->getPixelsWide()) * t->getPixelsHigh() * t->bitsPerPixelForFormat() / 8;
        bytes += size;
        CCLog("cocos2d: \"%s\" rc=%u id=%u %u x %u @ %u bpp => %llu KB", entry.first.c_str(), t->retainCount(),
              t->getName(), t->getPixelsWide(), t->getPixelsHigh(), t->bitsPerPixelForFormat(), size / 1024);
    }
    CCLog("cocos2d: CCTextureCache dumpDebugInfo: %zu textures, for %llu KB (%.2f MB)", m_pTextures.size(),
          bytes / 1024, bytes / (1024.0 * 1024.0));
}

}  // namespace cocos2d
