// Textures by file: each image file is decoded (through the decrypting
// reader) and uploaded once, and kept under its full path until removed.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/CCObject.h"

namespace cocos2d {

class CCImage;
class CCTexture2D;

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

private:
    std::string keyFor(const char* name);

    std::unordered_map<std::string, CCTexture2D*> m_pTextures;
    std::string m_description;
};

}  // namespace cocos2d
