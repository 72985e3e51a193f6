// addArmatureFileInfoAsync on the Lumi fixture, the frames turned by the
// director's fixed step: the progress of the export and its sprite sheet in
// order, the data and frames there at the last call, the three-argument form,
// an export read already, a missing file, alone and beside another, and the
// managers purged on the way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/CCSpriteFrame.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTextureCache.h"
#include "engine/studio/CCArmature.h"
#include "engine/studio/CCArmatureDataManager.h"
#include "studio_test_support.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

const char* kLumi = "armature/Lumi.ExportJson";

// Progress calls as they come, and what was there at the last one.
class Progress : public CCObject {
public:
    void onProgress(float progress) {
        values.push_back(progress);
        if (progress >= 1) {
            CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
            armatureThere = manager->getArmatureData("Lumi") != nullptr;
            CCSpriteFrame* frame = armatureThere
                                       ? CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("head.png")
                                       : nullptr;
            framesThere = frame && frame->getTexture() &&
                          frame->getTexture() == CCTextureCache::sharedTextureCache()->textureForKey("armature/Lumi0.png");
        }
    }
    std::vector<float> values;
    bool armatureThere = false;
    bool framesThere = false;
};

class ArmatureAsyncTest : public studio_testing::StudioTest {
protected:
    CCArmatureDataManager* manager() { return CCArmatureDataManager::sharedArmatureDataManager(); }

    // Frames until done() or 100 frames; before each the worker's export and
    // the texture cache's image are waited for when they are on their way.
    void turnUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 100 && !done(); ++i) {
            manager()->waitForAsyncData(5000);
            CCTextureCache* textures = CCTextureCache::sharedTextureCache();
            if (textures->isLoadingAsync()) textures->waitForAsyncImage(5000);
            drawFrame();
        }
    }
};

TEST_F(ArmatureAsyncTest, ProgressComesInOrderAndTheDataIsThereAtTheLast) {
    struct Case {
        const char* name;
        bool threeArguments;
        const char* image;  // of the sheet given
    };
    const Case cases[] = {
        {"the export's own sheet", false, ""},
        {"the sheet given", true, "armature/Lumi0.png"},
        {"the sheet given without its image (the property list names it)", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* progress = new Progress();
        if (c.threeArguments) {
            manager()->addArmatureFileInfoAsync(c.image, "armature/Lumi0.plist", kLumi, progress,
                                                schedule_selector(Progress::onProgress));
        } else {
            manager()->addArmatureFileInfoAsync(kLumi, progress, schedule_selector(Progress::onProgress));
        }
        // Nothing arrives within the call.
        EXPECT_TRUE(progress->values.empty());
        EXPECT_EQ(nullptr, manager()->getArmatureData("Lumi"));
        turnUntil([&] { return !progress->values.empty() && progress->values.back() >= 1; });
        EXPECT_EQ((std::vector<float>{0.5f, 1.0f}), progress->values);
        EXPECT_TRUE(progress->armatureThere);
        EXPECT_TRUE(progress->framesThere);
        CCArmature* lumi = CCArmature::create("Lumi");
        ASSERT_NE(nullptr, lumi);
        EXPECT_EQ(4u, lumi->getBoneDic()->count());
        ASSERT_NE(nullptr, manager()->getRelativeData(kLumi));
        EXPECT_EQ(1u, manager()->getRelativeData(kLumi)->spriteSheets.size());
        // Read now: asked again, it answers 1 at the next frame.
        progress->values.clear();
        manager()->addArmatureFileInfoAsync(kLumi, progress, schedule_selector(Progress::onProgress));
        EXPECT_TRUE(progress->values.empty());
        drawFrame();
        EXPECT_EQ((std::vector<float>{1.0f}), progress->values);
        progress->release();
        manager()->removeArmatureFileInfo(kLumi);
        EXPECT_EQ(nullptr, CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("head.png"));
    }
}

TEST_F(ArmatureAsyncTest, AMissingFileEndsItsProgressWithOneLine) {
    auto* missing = new Progress();
    auto* lumi = new Progress();
    manager()->addArmatureFileInfoAsync("armature/Nobody.ExportJson", missing, schedule_selector(Progress::onProgress));
    manager()->addArmatureFileInfoAsync(kLumi, lumi, schedule_selector(Progress::onProgress));
    ::testing::internal::CaptureStdout();
    turnUntil([&] { return !lumi->values.empty() && lumi->values.back() >= 1; });
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ((std::vector<float>{1.0f}), missing->values);
    EXPECT_EQ((std::vector<float>{0.5f, 1.0f}), lumi->values);
    EXPECT_TRUE(lumi->armatureThere);
    EXPECT_EQ("armature export armature/Nobody.ExportJson: no such file\n", out);
    missing->release();
    lumi->release();
}

// The manager purged while an export is on its way: nothing is called and
// nothing is left behind.
TEST_F(ArmatureAsyncTest, APurgeDropsWhatIsOnItsWay) {
    auto* progress = new Progress();
    manager()->addArmatureFileInfoAsync(kLumi, progress, schedule_selector(Progress::onProgress));
    EXPECT_EQ(2u, progress->retainCount());
    CCArmatureDataManager::purge();
    EXPECT_EQ(1u, progress->retainCount());
    for (int i = 0; i < 3; ++i) drawFrame();
    EXPECT_TRUE(progress->values.empty());
    EXPECT_EQ(nullptr, manager()->getArmatureData("Lumi"));
    progress->release();
}

// The texture cache purged while the sheet's image is on its way: the image
// never comes, and the progress still ends.
TEST_F(ArmatureAsyncTest, APurgedTextureCacheStillEndsTheProgress) {
    auto* progress = new Progress();
    manager()->addArmatureFileInfoAsync(kLumi, progress, schedule_selector(Progress::onProgress));
    turnUntil([&] { return !progress->values.empty(); });
    EXPECT_EQ((std::vector<float>{0.5f}), progress->values);
    CCTextureCache::purgeSharedTextureCache();
    drawFrame();
    EXPECT_EQ((std::vector<float>{0.5f, 1.0f}), progress->values);
    EXPECT_TRUE(progress->armatureThere);
    EXPECT_FALSE(progress->framesThere);
    progress->release();
}

}  // namespace
