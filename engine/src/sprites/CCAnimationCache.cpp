#include "engine/CCAnimationCache.h"

#include <cmath>

#include "engine/CCAnimation.h"
#include "engine/CCArray.h"
#include "engine/CCDictionary.h"
#include "engine/CCFileUtils.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCString.h"

namespace cocos2d {

namespace {

CCAnimationCache* s_sharedAnimationCache = nullptr;

float floatAt(CCDictionary* dict, const char* key) {
    const float v = dict->valueForKey(std::string(key))->floatValue();
    return std::isfinite(v) ? v : 0.0f;
}

}  // namespace

CCAnimationCache* CCAnimationCache::sharedAnimationCache() {
    if (!s_sharedAnimationCache) {
        s_sharedAnimationCache = new CCAnimationCache();
        s_sharedAnimationCache->init();
    }
    return s_sharedAnimationCache;
}

void CCAnimationCache::purgeSharedAnimationCache() { CC_SAFE_RELEASE_NULL(s_sharedAnimationCache); }

CCAnimationCache::~CCAnimationCache() {
    CC_SAFE_RELEASE(m_pAnimations);
    if (s_sharedAnimationCache == this) s_sharedAnimationCache = nullptr;
}

bool CCAnimationCache::init() {
    if (!m_pAnimations) m_pAnimations = new CCDictionary();
    return true;
}

void CCAnimationCache::addAnimation(CCAnimation* animation, const char* name) {
    if (animation && name) m_pAnimations->setObject(animation, std::string(name));
}

void CCAnimationCache::removeAnimationByName(const char* name) {
    if (name) m_pAnimations->removeObjectForKey(std::string(name));
}

CCAnimation* CCAnimationCache::animationByName(const char* name) {
    return name ? static_cast<CCAnimation*>(m_pAnimations->objectForKey(std::string(name))) : nullptr;
}

void CCAnimationCache::parseVersion1(CCDictionary* animations) {
    CCSpriteFrameCache* frameCache = CCSpriteFrameCache::sharedSpriteFrameCache();
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(animations, element) {
        auto* animationDict = dynamic_cast<CCDictionary*>(element->getObject());
        if (!animationDict) continue;
        auto* frameNames = dynamic_cast<CCArray*>(animationDict->objectForKey(std::string("frames")));
        const float delay = floatAt(animationDict, "delay");
        if (!frameNames) {
            CCLog(
                "cocos2d: CCAnimationCache: Animation '%s' found in dictionary without any frames - cannot add to "
                "animation cache.",
                element->getStrKey());
            continue;
        }
        CCArray* frames = CCArray::createWithCapacity(frameNames->count());
        for (CCObject* object : frameNames->objects()) {
            auto* name = dynamic_cast<CCString*>(object);
            CCSpriteFrame* spriteFrame = name ? frameCache->spriteFrameByName(name->getCString()) : nullptr;
            if (!spriteFrame) {
                CCLog(
                    "cocos2d: CCAnimationCache: Animation '%s' refers to frame '%s' which is not currently in the "
                    "CCSpriteFrameCache. This frame will not be added to the animation.",
                    element->getStrKey(), name ? name->getCString() : "?");
                continue;
            }
            CCAnimationFrame* frame = new CCAnimationFrame();
            frame->initWithSpriteFrame(spriteFrame, 1, nullptr);
            frames->addObject(frame);
            frame->release();
        }
        if (frames->count() == 0) {
            CCLog(
                "cocos2d: CCAnimationCache: None of the frames for animation '%s' were found in the "
                "CCSpriteFrameCache. Animation is not being added to the Animation Cache.",
                element->getStrKey());
            continue;
        }
        if (frames->count() != frameNames->count()) {
            CCLog(
                "cocos2d: CCAnimationCache: An animation in your dictionary refers to a frame which is not in the "
                "CCSpriteFrameCache. Some or all of the frames for the animation '%s' may be missing.",
                element->getStrKey());
        }
        addAnimation(CCAnimation::create(frames, delay, 1), element->getStrKey());
    }
}

void CCAnimationCache::parseVersion2(CCDictionary* animations) {
    CCSpriteFrameCache* frameCache = CCSpriteFrameCache::sharedSpriteFrameCache();
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(animations, element) {
        auto* animationDict = dynamic_cast<CCDictionary*>(element->getObject());
        if (!animationDict) continue;
        const int loops = animationDict->valueForKey(std::string("loops"))->intValue();
        const bool restoreOriginalFrame = animationDict->valueForKey(std::string("restoreOriginalFrame"))->boolValue();
        auto* frameArray = dynamic_cast<CCArray*>(animationDict->objectForKey(std::string("frames")));
        if (!frameArray) {
            CCLog(
                "cocos2d: CCAnimationCache: Animation '%s' found in dictionary without any frames - cannot add to "
                "animation cache.",
                element->getStrKey());
            continue;
        }
        CCArray* frames = CCArray::createWithCapacity(frameArray->count());
        for (CCObject* object : frameArray->objects()) {
            auto* entry = dynamic_cast<CCDictionary*>(object);
            if (!entry) continue;
            const char* name = entry->valueForKey(std::string("spriteframe"))->getCString();
            CCSpriteFrame* spriteFrame = frameCache->spriteFrameByName(name);
            if (!spriteFrame) {
                CCLog(
                    "cocos2d: CCAnimationCache: Animation '%s' refers to frame '%s' which is not currently in the "
                    "CCSpriteFrameCache. This frame will not be added to the animation.",
                    element->getStrKey(), name);
                continue;
            }
            auto* userInfo = dynamic_cast<CCDictionary*>(entry->objectForKey(std::string("notification")));
            CCAnimationFrame* frame = new CCAnimationFrame();
            frame->initWithSpriteFrame(spriteFrame, floatAt(entry, "delayUnits"), userInfo);
            frames->addObject(frame);
            frame->release();
        }
        CCAnimation* animation =
            CCAnimation::create(frames, floatAt(animationDict, "delayPerUnit"), loops > 0 ? loops : 1);
        animation->setRestoreOriginalFrame(restoreOriginalFrame);
        addAnimation(animation, element->getStrKey());
    }
}

void CCAnimationCache::addAnimationsWithDictionary(CCDictionary* dictionary) {
    if (!dictionary) return;
    auto* animations = dynamic_cast<CCDictionary*>(dictionary->objectForKey(std::string("animations")));
    if (!animations) {
        CCLog("cocos2d: CCAnimationCache: No animations were found in provided dictionary.");
        return;
    }
    int version = 1;
    if (auto* properties = dynamic_cast<CCDictionary*>(dictionary->objectForKey(std::string("properties")))) {
        version = properties->valueForKey(std::string("format"))->intValue();
        if (auto* sheets = dynamic_cast<CCArray*>(properties->objectForKey(std::string("spritesheets")))) {
            for (CCObject* object : sheets->objects()) {
                if (auto* sheet = dynamic_cast<CCString*>(object)) {
                    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet->getCString());
                }
            }
        }
    }
    switch (version) {
        case 1:
            parseVersion1(animations);
            break;
        case 2:
            parseVersion2(animations);
            break;
        default:
            CCLog("cocos2d: CCAnimationCache: unsupported animation format %d", version);
            break;
    }
}

void CCAnimationCache::addAnimationsWithFile(const char* plist) {
    if (!plist) return;
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    CCDictionary* dict = CCDictionary::createWithContentsOfFileThreadSafe(path.c_str());
    if (!dict) {
        CCLog("cocos2d: CCAnimationCache: cannot read %s", plist);
        return;
    }
    addAnimationsWithDictionary(dict);
    dict->release();
}

}  // namespace cocos2d
