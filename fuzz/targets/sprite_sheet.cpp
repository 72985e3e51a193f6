// Sprite sheets and animation lists of any bytes. The list is read as a
// sheet (any of the four formats) with a texture given and with the texture
// its metadata names or its own name gives, every frame and alias it lists
// is made into a sprite, and the sheet's frames are removed again; then it is
// read as an animation list (either format, its sheets loaded by name) and
// every animation it lists runs on a sprite to its end, in whole steps and
// in one long one. Nothing is drawn.
//
// The list lies in a folder with two images: spark.png, for metadata that
// names it, and sheet.png, the image a sheet without metadata falls back to.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/CCActionInterval.h"
#include "engine/CCAnimation.h"
#include "engine/CCAnimationCache.h"
#include "engine/CCDictionary.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCString.h"
#include "engine/CCTextureCache.h"
#include "fuzz_engine.h"
#include "fuzz_support.h"

using namespace cocos2d;

namespace {

constexpr float kStep = 1.0f / 30;
constexpr int kSteps = 8;

// The keys of the dictionary under `key`, as the list holds them.
std::vector<std::string> keysAt(CCDictionary* dict, const char* key) {
    std::vector<std::string> keys;
    auto* inner = dict ? dynamic_cast<CCDictionary*>(dict->objectForKey(std::string(key))) : nullptr;
    if (!inner) return keys;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(inner, element) {
        keys.emplace_back(element->getStrKey());
        // Format 3 names aliases inside each frame.
        auto* frame = dynamic_cast<CCDictionary*>(element->getObject());
        auto* aliases = frame ? dynamic_cast<CCArray*>(frame->objectForKey(std::string("aliases"))) : nullptr;
        if (!aliases) continue;
        for (CCObject* alias : aliases->objects())
            if (auto* text = dynamic_cast<CCString*>(alias)) keys.emplace_back(text->getCString());
    }
    return keys;
}

void makeSprites(const std::vector<std::string>& names) {
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const std::string& name : names) {
        CCSpriteFrame* frame = cache->spriteFrameByName(name.c_str());
        if (!frame) continue;
        if (!frame->getTexture()) fuzz_support::broken("a frame without its texture");
        if (CCSprite* sprite = CCSprite::createWithSpriteFrame(frame)) {
            sprite->setDisplayFrame(frame);
            if (!sprite->isFrameDisplayed(frame)) fuzz_support::broken("a frame set but not displayed");
        }
    }
}

void runAnimations(const std::vector<std::string>& names) {
    CCAnimationCache* cache = CCAnimationCache::sharedAnimationCache();
    for (const std::string& name : names) {
        CCAnimation* animation = cache->animationByName(name.c_str());
        if (!animation) continue;
        for (bool whole : {true, false}) {
            CCSprite* sprite = CCSprite::create();
            CCAnimate* animate = CCAnimate::create(animation);
            if (!sprite || !animate) continue;
            animate->startWithTarget(sprite);
            for (int i = 0; i < kSteps && !animate->isDone(); ++i) animate->step(whole ? kStep : 1e9f);
            animate->stop();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz_engine::FixtureFolder folder({"ui/tests/fixtures/layouts/effects"});
    static const bool ready = [] {
        fuzz_engine::startHeadlessView();
        std::error_code ec;
        std::filesystem::copy_file(folder.path("effects/spark.png"), folder.path("effects/sheet.png"), ec);
        return !ec;
    }();
    if (!ready) std::abort();

    const std::string file = folder.write("effects/sheet.plist", data, size);
    CCDictionary* dict = CCDictionary::createWithContentsOfFile(file.c_str());
    const std::vector<std::string> frames = keysAt(dict, "frames");
    const std::vector<std::string> animations = keysAt(dict, "animations");

    CCSpriteFrameCache* frameCache = CCSpriteFrameCache::sharedSpriteFrameCache();
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(folder.path("effects/spark.png").c_str());
    frameCache->addSpriteFramesWithFile(file.c_str(), texture);
    makeSprites(frames);
    frameCache->removeSpriteFramesFromFile(file.c_str());
    frameCache->addSpriteFramesWithFile(file.c_str());
    makeSprites(frames);

    CCAnimationCache::sharedAnimationCache()->addAnimationsWithFile(file.c_str());
    runAnimations(animations);

    CCAnimationCache::purgeSharedAnimationCache();
    frameCache->removeSpriteFrames();
    fuzz_engine::forgetCaches();
    return 0;
}
