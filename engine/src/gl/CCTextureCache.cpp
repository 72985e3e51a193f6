#include "engine/CCTextureCache.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/CCImage.h"
#include "engine/CCTexture2D.h"
#include "gl/texture_loader.h"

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
    if (m_pLoader) {
        m_pLoader->detach();
        m_pLoader->release();
    }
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
    CCTexture2D* texture = nullptr;
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(CCFileCrypto::sharedFileCrypto()->getFileData(fullpath.c_str(), "rb", &size));
    if (data && size > 0) {
        std::vector<unsigned char> bytes(data.get(), data.get() + size);
        data.reset();
        detail::DecodedImage image;
        detail::PvrTexture pvr;
        bool isPvr = false;
        if (detail::decodeTextureBytes(std::move(bytes), image, pvr, isPvr)) {
            if (CCTexture2D* made = detail::makeTexture(isPvr, image, pvr)) {
                texture = addTexture(made, fullpath);
                made->release();
            }
        }
    }
    if (!texture) {
        CCLog("cocos2d: Couldn't create texture for file:%s in CCTextureCache", fileimage);
    }
    return texture;
}

CCTexture2D* CCTextureCache::addPVRImage(const char* path) {
    if (!path || !*path) {
        return nullptr;
    }
    const std::string fullpath = keyFor(path);
    auto it = m_pTextures.find(fullpath);
    if (it != m_pTextures.end()) {
        return it->second;
    }
    auto* made = new CCTexture2D();
    CCTexture2D* texture = made->initWithPVRFile(fullpath.c_str()) ? addTexture(made, fullpath) : nullptr;
    made->release();
    if (!texture) {
        CCLog("cocos2d: Couldn't add PVRImage:%s in CCTextureCache", path);
    }
    return texture;
}

CCTexture2D* CCTextureCache::addTexture(CCTexture2D* texture, const std::string& key) {
    auto it = m_pTextures.find(key);
    if (it != m_pTextures.end()) {
        return it->second;
    }
    texture->retain();
    m_pTextures.emplace(key, texture);
    return texture;
}

void CCTextureCache::addImageAsync(const char* path, CCObject* target, SEL_CallFuncO selector) {
    addImageAsync(path, target, selector, 0);
}

void CCTextureCache::addImageAsync(const char* path, int nHandler) { addImageAsync(path, nullptr, nullptr, nHandler); }

void CCTextureCache::addImageAsync(const char* path, CCObject* target, SEL_CallFuncO selector, int nHandler) {
    detail::TextureCallback callback;
    CC_SAFE_RETAIN(target);  // until called
    callback.target = target;
    callback.selector = selector;
    callback.scriptHandler.reset(nHandler);
    if (!path || !*path) {
        CCLog("cocos2d: CCTextureCache: addImageAsync without a file");
        detail::callTextureCallback(callback, nullptr);
        return;
    }
    const std::string fullpath = keyFor(path);
    auto it = m_pTextures.find(fullpath);
    if (it != m_pTextures.end()) {
        CCTexture2D* texture = it->second;
        texture->retain();  // the callback may remove it
        detail::callTextureCallback(callback, texture);
        texture->release();
        return;
    }
    if (!m_pLoader) {
        m_pLoader = new detail::TextureLoader(this);
    }
    m_pLoader->load(fullpath, std::move(callback));
}

bool CCTextureCache::isLoadingAsync() const { return m_pLoader && m_pLoader->isLoading(); }

bool CCTextureCache::waitForAsyncImage(int milliseconds) {
    return m_pLoader && m_pLoader->waitForDecoded(std::chrono::milliseconds(milliseconds));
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
    // A key stored as given (a name no file answers to, such as the sprites' white texture) is found
    // without asking the file system, which every widget's sprites would otherwise do for each lookup.
    auto it = m_pTextures.find(key);
    if (it == m_pTextures.end()) it = m_pTextures.find(keyFor(key));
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
