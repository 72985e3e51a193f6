// The studio tests' fixture: a headless GL frame (sprite sheets load into
// textures) and clean managers around each case.
#pragma once

#include <gtest/gtest.h>
#include <string>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/studio/CCArmatureDataManager.h"
#include "engine/studio/CCDataReaderHelper.h"
#include "gl_test_support.h"

namespace studio_testing {

inline std::string fixtureDir() { return std::string(LUMIRA_TEST_DIR) + "/fixtures"; }

// Each case starts from an empty manager, a fresh reader, no sprite frames
// and the given bundle root, and leaves no key behind.
class StudioTest : public engine_testing::HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        cocos2d::extension::CCArmatureDataManager::purge();
        cocos2d::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(fixtureDir());
    }
    void TearDown() override {
        cocos2d::extension::CCArmatureDataManager::purge();
        cocos2d::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        cocos2d::extension::CCDataReaderHelper::setPositionReadScale(1);
        cocos2d::CCFileCrypto::sharedFileCrypto()->cleanupXXTEAKeyAndSign();
        HeadlessGLTest::TearDown();
    }
};

}  // namespace studio_testing
