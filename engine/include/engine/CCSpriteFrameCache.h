// Sprite frames by name, loaded from sprite-sheet property lists (formats
// 0 to 3 of the sheet packers, rotated frames and aliases included).
#pragma once

#include <set>
#include <string>

#include "engine/CCObject.h"

namespace cocos2d {

class CCDictionary;
class CCSpriteFrame;
class CCTexture2D;

class CCSpriteFrameCache : public CCObject {
public:
    static CCSpriteFrameCache* sharedSpriteFrameCache();
    static void purgeSharedSpriteFrameCache();

    CCSpriteFrameCache() = default;
    ~CCSpriteFrameCache() override;
    bool init();

    // The frames of a sheet (read through the decrypting reader) on the
    // texture its metadata names (beside the sheet), or on the image of the
    // sheet's name with ".png". A sheet is read once; frames already known
    // by name are kept. Nothing happens, with one console line, when the
    // sheet or its texture cannot be read.
    void addSpriteFramesWithFile(const char* pszPlist);
    void addSpriteFramesWithFile(const char* plist, const char* textureFileName);
    void addSpriteFramesWithFile(const char* pszPlist, CCTexture2D* pobTexture);
    // Retains the frame under the name (replacing one there).
    void addSpriteFrame(CCSpriteFrame* pobFrame, const char* pszFrameName);

    void removeSpriteFrames();
    // Drops the frames only the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrameByName(const char* pszName);
    // Drops the frames the sheet names; it can be loaded again afterwards.
    void removeSpriteFramesFromFile(const char* plist);
    void removeSpriteFramesFromTexture(CCTexture2D* texture);

    // The frame of the name or of an alias of it; null, with one console
    // line, when unknown.
    CCSpriteFrame* spriteFrameByName(const char* pszName);

private:
    void addSpriteFramesWithDictionary(CCDictionary* pobDictionary, CCTexture2D* pobTexture);
    void removeSpriteFramesFromDictionary(CCDictionary* dictionary);

    CCDictionary* m_pSpriteFrames = nullptr;
    CCDictionary* m_pSpriteFramesAliases = nullptr;
    std::set<std::string> m_pLoadedFileNames;
};

}  // namespace cocos2d
