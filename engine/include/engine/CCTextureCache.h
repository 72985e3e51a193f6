// Textures by file: each image file (PNG, JPEG, TIFF, WebP) or PVR texture
// (plain, or inside CCZ or gzip data) is read through the decrypting reader,
// decoded and uploaded once, and kept under its full path until removed.
// Files are told apart by their content, not their names.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/CCObject.h"

namespace cocos2d {

class CCImage;
class CCTexture2D;

namespace detail {
class TextureLoader;
}

class CCTextureCache : public CCObject {
public:
    static CCTextureCache* sharedTextureCache();
    // Drops the cache; textures still held elsewhere live on.
    static void purgeSharedTextureCache();

    CCTextureCache() = default;
    ~CCTextureCache() override;

    const char* description();

    // The texture of the image file (found along the search paths), made at
    // the first call. Null, with one console line, when the file is missing
    // or cannot be decoded or uploaded. The cache holds the texture; it is
    // not autoreleased.
    CCTexture2D* addImage(const char* fileimage);
    // The same for a PVR texture file; anything else is refused.
    CCTexture2D* addPVRImage(const char* path);
    // Reads and decodes the file on the loading thread, then uploads it on
    // the main thread in a later frame (the scheduler's update) and calls
    // the target's selector with the texture, or with null when it could
    // not be made; at once when the texture is cached already. The target is
    // retained until it is called. A file asked for again while it loads is
    // decoded once.
    void addImageAsync(const char* path, CCObject* target, SEL_CallFuncO selector);
    // The same with a script handler, called with the texture (or nothing)
    // and released once called; the cache takes over the handler.
    void addImageAsync(const char* path, int nHandler);
    // A texture from an image under a key (a full path or any name). An
    // existing texture of the key is returned instead.
    CCTexture2D* addUIImage(CCImage* image, const char* key);
    // The texture of a file name or key, or null.
    CCTexture2D* textureForKey(const char* key);

    void removeAllTextures();
    // Drops the textures only the cache holds.
    void removeUnusedTextures();
    void removeTexture(CCTexture2D* texture);
    void removeTextureForKey(const char* textureKeyName);
    // One console line per texture and the total memory.
    void dumpCachedTextureInfo();

    // Files asked for by addImageAsync and not yet handed out.
    bool isLoadingAsync() const;
    // Blocks until a file asked for by addImageAsync has been decoded and
    // waits for the next frame's upload; false when `milliseconds` pass
    // first. For callers that turn the frames themselves: tests and
    // benchmarks.
    bool waitForAsyncImage(int milliseconds);

private:
    friend class detail::TextureLoader;

    std::string keyFor(const char* name);
    void addImageAsync(const char* path, CCObject* target, SEL_CallFuncO selector, int nHandler);
    // Holds the texture under the key; the texture already there wins.
    CCTexture2D* addTexture(CCTexture2D* texture, const std::string& key);

    std::unordered_map<std::string, CCTexture2D*> m_pTextures;
    std::string m_description;
    detail::TextureLoader* m_pLoader = nullptr;
};

}  // namespace cocos2d
