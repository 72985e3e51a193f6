// Animations by name, added by code or from animation property lists
// (format 1: frame names and a delay; format 2: frames with delay units and
// notifications, loops, and the sprite sheets to load first).
#pragma once

#include "engine/CCObject.h"

namespace cocos2d {

class CCAnimation;
class CCDictionary;

class CCAnimationCache : public CCObject {
public:
    static CCAnimationCache* sharedAnimationCache();
    static void purgeSharedAnimationCache();

    CCAnimationCache() = default;
    ~CCAnimationCache() override;
    bool init();

    // Retains the animation under the name (replacing one there).
    void addAnimation(CCAnimation* animation, const char* name);
    void removeAnimationByName(const char* name);
    // Null when unknown.
    CCAnimation* animationByName(const char* name);

    // Frames are taken from the sprite frame cache; missing frames are left
    // out with a console line.
    void addAnimationsWithDictionary(CCDictionary* dictionary);
    // The file read through the decrypting reader; nothing (one console line)
    // when it cannot be read.
    void addAnimationsWithFile(const char* plist);

private:
    void parseVersion1(CCDictionary* animations);
    void parseVersion2(CCDictionary* animations);

    CCDictionary* m_pAnimations = nullptr;
};

}  // namespace cocos2d
