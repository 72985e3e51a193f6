#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "crypto/xxtea.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCDictionary.h"
#include "engine/CCFileUtils.h"
#include "engine/CCImage.h"
#include "engine/CCString.h"
#include "engine/studio/CCArmatureDataManager.h"
#include "engine/studio/CCDataReaderHelper.h"
#include "engine/studio/CCDatas.h"
#include "studio_test_support.h"
#include "temp_dir.h"
#include "xxtea_encrypt.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using lumira_testing::TempDir;
using lumira_testing::writeFile;

namespace {

constexpr float kDeg = 3.14159265358979323846f / 180;
constexpr float kTolerance = 1e-4f;
const char* kLumi = "armature/Lumi.ExportJson";

CCArmatureDataManager* manager() { return CCArmatureDataManager::sharedArmatureDataManager(); }

CCFrameData* frameOf(const char* animation, const char* movement, const char* bone, int index) {
    CCAnimationData* a = manager()->getAnimationData(animation);
    CCMovementData* m = a ? a->getMovement(movement) : nullptr;
    CCMovementBoneData* b = m ? m->getMovementBoneData(bone) : nullptr;
    return b ? b->getFrameData(index) : nullptr;
}

std::vector<std::string> boneNames(CCArmatureData* armature) {
    std::vector<std::string> names;
    CCObject* object = nullptr;
    CCARRAY_FOREACH(&armature->boneList, object) { names.push_back(static_cast<CCBoneData*>(object)->name); }
    return names;
}

class DataReaderTest : public studio_testing::StudioTest {
protected:
    // Loads through the manager and returns what the console got.
    static std::string load(const char* path) {
        ::testing::internal::CaptureStdout();
        manager()->addArmatureFileInfo(path);
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(DataReaderTest, FixtureBonesAndDisplays) {
    EXPECT_EQ("", load(kLumi));
    CCArmatureData* armature = manager()->getArmatureData("Lumi");
    ASSERT_NE(nullptr, armature);
    EXPECT_NEAR(1.6f, armature->dataVersion, 1e-6f);
    EXPECT_EQ((std::vector<std::string>{"body", "head", "arm", "hand"}), boneNames(armature));

    const struct {
        const char* name;
        const char* parent;
        float x, y;
        int z;
        float rotation;  // counter-clockwise, degrees
        std::vector<std::string> displays;
    } bones[] = {
        {"body", "", 0, 40, 0, 0, {"body.png"}},
        {"head", "body", 0, 32, 1, 0, {"head.png"}},
        {"arm", "body", 12, 20, 2, 30, {"arm.png"}},
        {"hand", "arm", 16, 0, 3, 0, {"hand.png", "hand_open.png"}},
    };
    for (const auto& expected : bones) {
        SCOPED_TRACE(expected.name);
        CCBoneData* bone = armature->getBoneData(expected.name);
        ASSERT_NE(nullptr, bone);
        EXPECT_EQ(expected.parent, bone->parentName);
        EXPECT_FLOAT_EQ(expected.x, bone->x);
        EXPECT_FLOAT_EQ(expected.y, bone->y);
        EXPECT_EQ(expected.z, bone->zOrder);
        EXPECT_NEAR(expected.rotation * kDeg, bone->skewY, kTolerance);
        EXPECT_NEAR(-expected.rotation * kDeg, bone->skewX, kTolerance);
        EXPECT_FLOAT_EQ(1, bone->scaleX);
        // The bind pose matrix turns the x axis by the bone's rotation.
        EXPECT_NEAR(std::cos(expected.rotation * kDeg), bone->boneDataTransform.a, kTolerance);
        EXPECT_NEAR(std::sin(expected.rotation * kDeg), bone->boneDataTransform.b, kTolerance);
        EXPECT_FLOAT_EQ(expected.x, bone->boneDataTransform.tx);
        ASSERT_EQ(expected.displays.size(), bone->displayDataList.count());
        for (size_t i = 0; i < expected.displays.size(); ++i) {
            CCDisplayData* display = bone->getDisplayData(static_cast<int>(i));
            EXPECT_EQ(CS_DISPLAY_SPRITE, display->displayType);
            EXPECT_EQ(expected.displays[i], display->displayName);
        }
    }
    auto* bodySkin = static_cast<CCSpriteDisplayData*>(armature->getBoneData("body")->getDisplayData(0));
    EXPECT_FLOAT_EQ(16, bodySkin->skinData.y);
    auto* armSkin = static_cast<CCSpriteDisplayData*>(armature->getBoneData("arm")->getDisplayData(0));
    EXPECT_FLOAT_EQ(8, armSkin->skinData.x);
}

TEST_F(DataReaderTest, FixtureMovementsAndKeyframes) {
    EXPECT_EQ("", load(kLumi));
    CCAnimationData* animation = manager()->getAnimationData("Lumi");
    ASSERT_NE(nullptr, animation);
    EXPECT_EQ((std::vector<std::string>{"idle", "wave", "walk"}), animation->movementNames);

    const struct {
        const char* name;
        int duration, durationTo, durationTween;
        bool loop;
        float scale;
        std::vector<std::string> bones;
    } movements[] = {
        {"idle", 0, 0, 0, false, 1, {"body"}},
        {"wave", 10, 4, 10, false, 1, {"arm", "hand"}},
        {"walk", 20, 6, 20, true, 1.5f, {"body", "arm"}},
    };
    for (const auto& expected : movements) {
        SCOPED_TRACE(expected.name);
        CCMovementData* movement = animation->getMovement(expected.name);
        ASSERT_NE(nullptr, movement);
        EXPECT_EQ(expected.duration, movement->duration);
        EXPECT_EQ(expected.durationTo, movement->durationTo);
        EXPECT_EQ(expected.durationTween, movement->durationTween);
        EXPECT_EQ(expected.loop, movement->loop);
        EXPECT_FLOAT_EQ(expected.scale, movement->scale);
        EXPECT_EQ(Linear, movement->tweenEasing);
        EXPECT_EQ(expected.bones.size(), movement->movBoneDataDic.count());
        for (const std::string& bone : expected.bones) {
            CCMovementBoneData* data = movement->getMovementBoneData(bone.c_str());
            ASSERT_NE(nullptr, data) << bone;
            EXPECT_EQ(expected.duration, data->duration);
        }
    }

    const struct {
        const char* movement;
        const char* bone;
        int index;
        int frameID, duration;
        CCTweenType easing;
        float rotation;  // counter-clockwise, degrees
        float y;
    } frames[] = {
        {"idle", "body", 0, 0, 0, Linear, 0, 0},
        {"wave", "arm", 0, 0, 5, Linear, 30, 0},
        {"wave", "arm", 1, 5, 5, Sine_EaseInOut, 90, 0},
        {"wave", "arm", 2, 10, 0, Linear, 30, 0},
        {"walk", "body", 0, 0, 10, Quad_EaseInOut, 0, 0},
        {"walk", "body", 1, 10, 10, Quad_EaseInOut, 0, 4},
        {"walk", "body", 2, 20, 0, Linear, 0, 0},
        {"walk", "arm", 0, 0, 10, CUSTOM_EASING, 30, 0},
        {"walk", "arm", 1, 10, 10, Back_EaseInOut, -30, 0},
    };
    for (const auto& expected : frames) {
        SCOPED_TRACE(std::string(expected.movement) + "/" + expected.bone + "/" + std::to_string(expected.index));
        CCFrameData* frame = frameOf("Lumi", expected.movement, expected.bone, expected.index);
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(expected.frameID, frame->frameID);
        EXPECT_EQ(expected.duration, frame->duration);
        EXPECT_EQ(expected.easing, frame->tweenEasing);
        EXPECT_NEAR(expected.rotation * kDeg, frame->skewY, kTolerance);
        EXPECT_NEAR(-expected.rotation * kDeg, frame->skewX, kTolerance);
        EXPECT_FLOAT_EQ(expected.y, frame->y);
    }
    EXPECT_EQ(nullptr, frameOf("Lumi", "idle", "body", 1));
    EXPECT_EQ(nullptr, frameOf("Lumi", "wave", "arm", 3));
    EXPECT_EQ((std::vector<float>{0, 0, 0.25f, 0.2f, 0.75f, 0.8f, 1, 1}),
              frameOf("Lumi", "walk", "arm", 0)->easingParams);
    EXPECT_FLOAT_EQ(0.1f, manager()->getAnimationData("Lumi")->getMovement("walk")->getMovementBoneData("arm")->delay);

    CCFrameData* peak = frameOf("Lumi", "wave", "hand", 1);
    EXPECT_EQ(1, peak->displayIndex);
    EXPECT_FALSE(peak->isTween);
    EXPECT_EQ("wave_peak", peak->strEvent);
    EXPECT_FALSE(peak->isUseColorInfo);
    EXPECT_EQ(static_cast<GLenum>(CC_BLEND_SRC), peak->blendFunc.src);
    CCFrameData* faded = frameOf("Lumi", "wave", "hand", 2);
    EXPECT_EQ(0, faded->displayIndex);
    EXPECT_TRUE(faded->isUseColorInfo);
    EXPECT_EQ(128, faded->a);
    EXPECT_EQ(255, faded->r);
}

TEST_F(DataReaderTest, FixtureTexturesAndSpriteSheet) {
    EXPECT_EQ("", load(kLumi));
    const struct {
        const char* name;
        float width, height, pivotY;
    } textures[] = {
        {"body", 24, 32, 0},  {"head", 16, 16, 0.5f},    {"arm", 16, 8, 0.5f},
        {"hand", 8, 8, 0.5f}, {"hand_open", 8, 8, 0.5f},
    };
    for (const auto& expected : textures) {
        CCTextureData* texture = manager()->getTextureData(expected.name);
        ASSERT_NE(nullptr, texture) << expected.name;
        EXPECT_FLOAT_EQ(expected.width, texture->width);
        EXPECT_FLOAT_EQ(expected.height, texture->height);
        EXPECT_FLOAT_EQ(0.5f, texture->pivotX);
        EXPECT_FLOAT_EQ(expected.pivotY, texture->pivotY);
    }

    RelativeData* relative = manager()->getRelativeData(kLumi);
    ASSERT_NE(nullptr, relative);
    ASSERT_EQ(1u, relative->spriteSheets.size());
    EXPECT_EQ("armature/Lumi0.plist", relative->spriteSheets[0].plistPath);
    EXPECT_EQ("armature/Lumi0.png", relative->spriteSheets[0].imagePath);
    EXPECT_TRUE(CCFileUtils::sharedFileUtils()->isFileExist(
        CCFileUtils::sharedFileUtils()->fullPathForFilename(relative->spriteSheets[0].plistPath)));
    EXPECT_TRUE(CCFileUtils::sharedFileUtils()->isFileExist(
        CCFileUtils::sharedFileUtils()->fullPathForFilename(relative->spriteSheets[0].imagePath)));
    // The sheet is a sprite frame list over a 64 x 64 image.
    CCDictionary* sheet = CCDictionary::createWithContentsOfFile(relative->spriteSheets[0].plistPath.c_str());
    ASSERT_NE(nullptr, sheet);
    auto* frames = dynamic_cast<CCDictionary*>(sheet->objectForKey(std::string("frames")));
    ASSERT_NE(nullptr, frames);
    EXPECT_EQ(5u, frames->count());
    auto* arm = dynamic_cast<CCDictionary*>(frames->objectForKey(std::string("arm.png")));
    ASSERT_NE(nullptr, arm);
    EXPECT_STREQ("{{40,0},{16,8}}", arm->valueForKey("frame")->getCString());
    CCImage image;
    ASSERT_TRUE(image.initWithImageFile(
        CCFileUtils::sharedFileUtils()->fullPathForFilename(relative->spriteSheets[0].imagePath).c_str()));
    EXPECT_EQ(64, image.getWidth());
    EXPECT_EQ(64, image.getHeight());
    EXPECT_EQ(std::vector<std::string>{"Lumi"}, relative->armatures);
    EXPECT_EQ(std::vector<std::string>{"Lumi"}, relative->animations);
    EXPECT_EQ(5u, relative->textures.size());
    EXPECT_TRUE(manager()->isAutoLoadSpriteFile());
}

TEST_F(DataReaderTest, TheSampleBundleCarriesTheSameExport) {
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(std::string(LUMIRA_SOURCE_DIR) + "/bundle");
    EXPECT_EQ("", load(kLumi));
    ASSERT_NE(nullptr, manager()->getArmatureData("Lumi"));
    EXPECT_EQ(4u, manager()->getArmatureData("Lumi")->boneList.count());
    EXPECT_EQ(3, manager()->getAnimationData("Lumi")->getMovementCount());
    for (const char* file : {"Lumi.ExportJson", "Lumi0.plist", "Lumi0.png"}) {
        EXPECT_EQ(lumira_testing::readFile(studio_testing::fixtureDir() + "/armature/" + file),
                  lumira_testing::readFile(std::string(LUMIRA_SOURCE_DIR) + "/bundle/armature/" + file))
            << file;
    }
}

TEST_F(DataReaderTest, AnExportIsReadOnceUntilItsInfoIsRemoved) {
    load(kLumi);
    CCArmatureData* first = manager()->getArmatureData("Lumi");
    ASSERT_NE(nullptr, first);
    load(kLumi);
    EXPECT_EQ(first, manager()->getArmatureData("Lumi"));

    manager()->removeArmatureFileInfo(kLumi);
    EXPECT_EQ(nullptr, manager()->getArmatureData("Lumi"));
    EXPECT_EQ(nullptr, manager()->getAnimationData("Lumi"));
    EXPECT_EQ(nullptr, manager()->getTextureData("body"));
    EXPECT_EQ(nullptr, manager()->getRelativeData(kLumi));

    load(kLumi);
    EXPECT_NE(nullptr, manager()->getArmatureData("Lumi"));
    // Removing an export never read does nothing.
    manager()->removeArmatureFileInfo("armature/Other.ExportJson");
    manager()->removeArmatureFileInfo(nullptr);
    EXPECT_NE(nullptr, manager()->getArmatureData("Lumi"));
}

TEST_F(DataReaderTest, TheThreeArgumentFormUsesTheGivenSheetInstead) {
    ::testing::internal::CaptureStdout();
    manager()->addArmatureFileInfo("armature/Lumi0.png", "armature/Lumi0.plist", kLumi);
    EXPECT_EQ("", ::testing::internal::GetCapturedStdout());
    EXPECT_FALSE(manager()->isAutoLoadSpriteFile());
    RelativeData* relative = manager()->getRelativeData(kLumi);
    ASSERT_NE(nullptr, relative);
    ASSERT_EQ(1u, relative->spriteSheets.size());
    EXPECT_EQ("armature/Lumi0.plist", relative->spriteSheets[0].plistPath);
    EXPECT_EQ("armature/Lumi0.png", relative->spriteSheets[0].imagePath);
    // The same sheet is recorded once.
    manager()->addSpriteFrameFromFile("armature/Lumi0.plist", "armature/Lumi0.png", kLumi);
    EXPECT_EQ(1u, relative->spriteSheets.size());
}

TEST_F(DataReaderTest, PositionsFollowTheReadScale) {
    CCDataReaderHelper::setPositionReadScale(2);
    load(kLumi);
    CCBoneData* arm = manager()->getArmatureData("Lumi")->getBoneData("arm");
    EXPECT_FLOAT_EQ(24, arm->x);
    EXPECT_FLOAT_EQ(40, arm->y);
    EXPECT_FLOAT_EQ(16, static_cast<CCSpriteDisplayData*>(arm->getDisplayData(0))->skinData.x);
    EXPECT_FLOAT_EQ(8, frameOf("Lumi", "walk", "body", 1)->y);
    // Angles and scales are not positions.
    EXPECT_NEAR(30 * kDeg, arm->skewY, kTolerance);
    EXPECT_FLOAT_EQ(1, arm->scaleX);
}

TEST_F(DataReaderTest, EncryptedExportReadsThroughTheDecryptingReader) {
    TempDir bundle;
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(bundle.path());
    const std::string plain = lumira_testing::readFile(studio_testing::fixtureDir() + "/" + kLumi);
    ASSERT_FALSE(plain.empty());
    writeFile(bundle / kLumi, crypto_testing::encryptConfigured(plain));
    for (const char* sheet : {"armature/Lumi0.plist", "armature/Lumi0.png"}) {
        writeFile(bundle / sheet, lumira_testing::readFile(studio_testing::fixtureDir() + "/" + sheet));
    }
    writeFile(bundle / "armature/Wrong.ExportJson",
              crypto_testing::encryptFile(plain, "zzzzzz", std::string(crypto::configuredSign(), 4)));

    // Without the key the signed bytes are not JSON.
    const std::string out = load(kLumi);
    EXPECT_EQ(0u, out.find("armature export armature/Lumi.ExportJson: ")) << out;
    EXPECT_EQ(nullptr, manager()->getArmatureData("Lumi"));

    CCFileCrypto::sharedFileCrypto()->setXXTEAKeyAndSign(crypto::configuredKey(), 6, crypto::configuredSign(), 4);
    EXPECT_EQ("", load(kLumi));
    CCArmatureData* armature = manager()->getArmatureData("Lumi");
    ASSERT_NE(nullptr, armature);
    EXPECT_EQ(4u, armature->boneList.count());
    EXPECT_EQ(3, manager()->getAnimationData("Lumi")->getMovementCount());

    // A body that does not decrypt is named once, by the decrypting reader.
    manager()->removeArmatureFileInfo(kLumi);
    EXPECT_EQ("no xxtea decode from armature/Wrong.ExportJson\n", load("armature/Wrong.ExportJson"));
    EXPECT_EQ(nullptr, manager()->getArmatureData("Lumi"));
}

// Reads export text given inline, as version-dependent rules need.
class VersionTest : public DataReaderTest {
protected:
    std::string loadText(const std::string& text) {
        writeFile(bundle / "v.ExportJson", text);
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(bundle.path());
        return load("v.ExportJson");
    }
    static std::string exportWith(const char* version, const char* frames) {
        return std::string(R"({"armature_data": [{"name": "V", "version": )") + version +
               R"(, "bone_data": [{"name": "a"}]}],
               "animation_data": [{"name": "V", "mov_data": [{"name": "m", "dr": 10,
                 "mov_bone_data": [{"name": "a", "frame_data": )" +
               frames + "}]}]}]}";
    }
    TempDir bundle;
};

TEST_F(VersionTest, BeforeVersionOneAnglesTakeTheShortWayRound) {
    // 170, -170, 170 degrees: before 1.0 the middle one is 190 (a 20 degree
    // swing), from 1.0 on it stays -170 (340 degrees back and forth).
    const char* frames = R"([{"fi": 0, "kX": -2.967060, "kY": 2.967060},
                              {"fi": 5, "kX": 2.967060, "kY": -2.967060},
                              {"fi": 10, "kX": -2.967060, "kY": 2.967060}])";
    const struct {
        const char* version;
        float middle;
    } cases[] = {{"0.9", 190}, {"1.0", -170}, {"1.6", -170}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        CCArmatureDataManager::purge();
        EXPECT_EQ("", loadText(exportWith(c.version, frames)));
        EXPECT_NEAR(170 * kDeg, frameOf("V", "m", "a", 0)->skewY, kTolerance);
        EXPECT_NEAR(c.middle * kDeg, frameOf("V", "m", "a", 1)->skewY, kTolerance);
        EXPECT_NEAR(-c.middle * kDeg, frameOf("V", "m", "a", 1)->skewX, kTolerance);
        EXPECT_NEAR(170 * kDeg, frameOf("V", "m", "a", 2)->skewY, kTolerance);
    }
}

TEST_F(VersionTest, BeforeTheCombinedFormatKeyframesCarryDurations) {
    const char* frames = R"([{"dr": 3, "fi": 7, "y": 1}, {"dr": 2, "y": 2}, {"dr": 4, "y": 3}])";
    EXPECT_EQ("", loadText(exportWith("0.2", frames)));
    CCMovementBoneData* bone = manager()->getAnimationData("V")->getMovement("m")->getMovementBoneData("a");
    ASSERT_EQ(4u, bone->frameList.count());
    EXPECT_EQ(9, bone->duration);
    const int starts[] = {0, 3, 5, 9};
    const int durations[] = {3, 2, 4, 0};
    const float ys[] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(starts[i], bone->getFrameData(i)->frameID) << i;
        EXPECT_EQ(durations[i], bone->getFrameData(i)->duration) << i;
        EXPECT_FLOAT_EQ(ys[i], bone->getFrameData(i)->y) << i;
    }

    // From 0.3 on the start frames count and the last keyframe runs to the
    // movement's end.
    CCArmatureDataManager::purge();
    EXPECT_EQ("", loadText(exportWith("0.3", R"([{"fi": 0}, {"fi": 4, "dr": 1}])")));
    bone = manager()->getAnimationData("V")->getMovement("m")->getMovementBoneData("a");
    ASSERT_EQ(2u, bone->frameList.count());
    EXPECT_EQ(4, bone->getFrameData(0)->duration);
    EXPECT_EQ(6, bone->getFrameData(1)->duration);
}

TEST_F(VersionTest, ContentScaleAndVersionReachTheLoadInfo) {
    const std::string text = R"({"content_scale": 0.5, "armature_data": [{"name": "A", "version": 1.2}]})";
    DataInfo info;
    info.filename = "text.ExportJson";
    EXPECT_TRUE(CCDataReaderHelper::addDataFromJsonCache(text.data(), text.size(), &info));
    EXPECT_FLOAT_EQ(0.5f, info.contentScale);
    EXPECT_FLOAT_EQ(1.2f, info.cocoStudioVersion);
    EXPECT_NE(nullptr, manager()->getArmatureData("A"));

    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(CCDataReaderHelper::addDataFromJsonCache(nullptr, 0, nullptr));
    EXPECT_EQ("armature export (text): empty export\n", ::testing::internal::GetCapturedStdout());
}

std::string bones(const std::string& list) {
    return R"({"armature_data": [{"name": "A", "version": 1.6, "bone_data": )" + list + "}]}";
}

std::string movement(const std::string& fields, const std::string& frames = "[]") {
    return R"({"armature_data": [{"name": "A", "version": 1.6}], "animation_data": [{"name": "A", "mov_data": [)"
           R"({"name": "m", )" +
           fields + R"(, "mov_bone_data": [{"name": "a", "frame_data": )" + frames + "}]}]}]}";
}

bool managerIsEmpty() {
    return manager()->getArmatureDatas()->count() == 0 && manager()->getAnimationDatas()->count() == 0 &&
           manager()->getTextureDatas()->count() == 0;
}

TEST_F(DataReaderTest, BadExportsAreRefusedOrSkippedWithOneConsoleLine) {
    std::string manyBones = "[";
    for (int i = 0; i <= CCDataReaderHelper::kMaxPieces; ++i) {
        manyBones += i ? R"(,{"name":"b"})" : R"({"name":"b"})";
    }
    manyBones += "]";

    const struct Case {
        const char* name;
        std::string text;
        // Empty: no console line expected.
        std::string line;
        std::function<void()> check;
        // Lines of the sprite sheets, which load before the reader reports.
        std::string sheetLines = "";
    } cases[] = {
        {"not json", "hello", "not JSON (Invalid value. at byte 0)", managerIsEmpty},
        {"array root", "[1, 2]", "not a JSON object", managerIsEmpty},
        {"trailing text", "{} x", "not JSON (The document root must not be followed by other values. at byte 3)",
         managerIsEmpty},
        {"deep nesting", std::string(100, '[') + std::string(100, ']'), "nested deeper than 32 levels, refused",
         managerIsEmpty},
        {"brackets in strings do not nest", R"({"armature_data": [{"name": "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["}]})",
         "", [] { EXPECT_NE(nullptr, manager()->getArmatureData("[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[")); }},
        {"bad utf-8", "{\"armature_data\": [{\"name\": \"\xff\xfe\"}]}",
         "not JSON (Invalid encoding in string. at byte 29)", managerIsEmpty},
        {"byte-order mark", "\xEF\xBB\xBF" + bones("[]"), "",
         [] { EXPECT_NE(nullptr, manager()->getArmatureData("A")); }},
        {"too many pieces", bones(manyBones), "more than 262144 pieces, refused", managerIsEmpty},
        {"armature without a name", R"({"armature_data": [{"bone_data": []}, {"name": "ok"}]})",
         "an armature without a name was skipped",
         [] {
             EXPECT_NE(nullptr, manager()->getArmatureData("ok"));
             EXPECT_EQ(1u, manager()->getArmatureDatas()->count());
         }},
        {"armature not an object", R"({"armature_data": [5, "x", {"name": "ok"}]})",
         R"(armature 0 of "armature_data" is not an object, skipped (and 1 more problems))",
         [] { EXPECT_NE(nullptr, manager()->getArmatureData("ok")); }},
        {"missing parent",
         bones(R"([{"name": "root"}, {"name": "a", "parent": "root"}, {"name": "b", "parent": "ghost"},
                   {"name": "c", "parent": "b"}, {"name": "d", "parent": "c"}])"),
         R"(armature "A": bone "b" skipped, it names a missing parent "ghost" (and 2 more problems))",
         [] {
             EXPECT_EQ((std::vector<std::string>{"root", "a"}), boneNames(manager()->getArmatureData("A")));
         }},
        {"parent loop",
         bones(R"([{"name": "x", "parent": "y"}, {"name": "y", "parent": "x"}, {"name": "z", "parent": "z"},
                   {"name": "ok"}])"),
         R"(armature "A": bone "y" skipped, its parents form a loop (and 2 more problems))",
         [] { EXPECT_EQ(std::vector<std::string>{"ok"}, boneNames(manager()->getArmatureData("A"))); }},
        {"children before parents",
         bones(R"([{"name": "hand", "parent": "arm"}, {"name": "arm", "parent": "body"}, {"name": "body"},
                   {"name": "head", "parent": "body"}])"),
         "",
         [] {
             EXPECT_EQ((std::vector<std::string>{"body", "arm", "hand", "head"}),
                       boneNames(manager()->getArmatureData("A")));
         }},
        {"second bone of a name", bones(R"([{"name": "a", "x": 1}, {"name": "a", "x": 2}])"),
         R"(armature "A": a second bone "a" was skipped)",
         [] { EXPECT_FLOAT_EQ(1, manager()->getArmatureData("A")->getBoneData("a")->x); }},
        {"bone without a name", bones(R"([{"x": 1}, {"name": ""}, {"name": "a"}])"),
         R"(armature "A": a bone without a name was skipped (and 1 more problems))",
         [] { EXPECT_EQ(std::vector<std::string>{"a"}, boneNames(manager()->getArmatureData("A"))); }},
        {"wrong types read as defaults",
         R"({"armature_data": [{"name": "A", "version": "new", "bone_data": [{"name": "b", "parent": 3, "x": "12",
             "cX": null, "z": 1.9, "kY": true, "display_data": "none"}]}],
             "animation_data": "x", "texture_data": {}, "config_file_path": 7})",
         "",
         [] {
             CCArmatureData* a = manager()->getArmatureData("A");
             EXPECT_FLOAT_EQ(0.1f, a->dataVersion);
             CCBoneData* b = a->getBoneData("b");
             EXPECT_EQ("", b->parentName);
             EXPECT_FLOAT_EQ(0, b->x);
             EXPECT_FLOAT_EQ(1, b->scaleX);
             EXPECT_EQ(1, b->zOrder);
             EXPECT_FLOAT_EQ(0, b->skewY);
             EXPECT_EQ(0u, b->displayDataList.count());
         }},
        {"displays keep their places",
         bones(R"([{"name": "b", "display_data": [5, {"displayType": 2, "plist": "fx.plist"},
                   {"name": "q", "displayType": 9}, {"name": "s", "displayType": 1}]}])"),
         R"(bone "b": display 0 is not an object, kept empty (and 1 more problems))",
         [] {
             CCBoneData* b = manager()->getArmatureData("A")->getBoneData("b");
             ASSERT_EQ(4u, b->displayDataList.count());
             EXPECT_EQ(CS_DISPLAY_SPRITE, b->getDisplayData(0)->displayType);
             EXPECT_EQ("", b->getDisplayData(0)->displayName);
             EXPECT_EQ(CS_DISPLAY_PARTICLE, b->getDisplayData(1)->displayType);
             EXPECT_EQ("cases/fx.plist", b->getDisplayData(1)->displayName);
             EXPECT_EQ(CS_DISPLAY_SPRITE, b->getDisplayData(2)->displayType);
             EXPECT_EQ("q", b->getDisplayData(2)->displayName);
             EXPECT_EQ(CS_DISPLAY_ARMATURE, b->getDisplayData(3)->displayType);
             EXPECT_NE(nullptr, dynamic_cast<CCArmatureDisplayData*>(b->getDisplayData(3)));
             EXPECT_EQ("s", b->getDisplayData(3)->displayName);
         }},
        {"numbers out of range",
         movement(R"("dr": -5, "to": -1, "drTW": -2, "twE": 99)", R"([{"fi": -3, "twE": 10000}])"),
         R"(movement "m": easing 99 read as linear)",
         [] {
             CCMovementData* m = manager()->getAnimationData("A")->getMovement("m");
             EXPECT_EQ(0, m->duration);
             EXPECT_EQ(0, m->durationTo);
             EXPECT_EQ(0, m->durationTween);
             EXPECT_EQ(Linear, m->tweenEasing);
             EXPECT_EQ(0, frameOf("A", "m", "a", 0)->frameID);
             EXPECT_EQ(TWEEN_EASING_MAX, frameOf("A", "m", "a", 0)->tweenEasing);
         }},
        {"colours", movement(R"("dr": 2)", R"([{"fi": 0, "color": {"a": 300, "r": -5}}, {"fi": 1, "color": [{"a": 10}]},
                                               {"fi": 2, "color": "red"}])"),
         "",
         [] {
             CCFrameData* f = frameOf("A", "m", "a", 0);
             EXPECT_TRUE(f->isUseColorInfo);
             EXPECT_EQ(255, f->a);
             EXPECT_EQ(0, f->r);
             EXPECT_EQ(255, f->g);
             EXPECT_EQ(10, frameOf("A", "m", "a", 1)->a);
             EXPECT_TRUE(frameOf("A", "m", "a", 1)->isUseColorInfo);
             EXPECT_FALSE(frameOf("A", "m", "a", 2)->isUseColorInfo);
         }},
        {"easing values beyond eight",
         movement(R"("dr": 1)", R"([{"fi": 0, "twE": -1, "twEP": [1,2,3,4,5,6,7,8,9,10]}])"), "",
         [] { EXPECT_EQ(8u, frameOf("A", "m", "a", 0)->easingParams.size()); }},
        {"second movement of a name",
         R"({"animation_data": [{"name": "A", "mov_data": [{"name": "run", "dr": 3}, {"name": "run", "dr": 4}]}]})",
         R"(animation "A": a second movement "run" was skipped)",
         [] { EXPECT_EQ(3, manager()->getAnimationData("A")->getMovement("run")->duration); }},
        {"nameless movement and keyframe not an object",
         R"({"armature_data": [{"name": "A", "version": 1.6}], "animation_data": [{"name": "A", "mov_data": [{"dr": 3},
             {"name": "m", "mov_bone_data": [{"name": "a", "frame_data": [1, {"fi": 0}]}]}]}]})",
         R"(animation "A": a movement without a name was skipped (and 1 more problems))",
         [] {
             EXPECT_EQ(1u,
                       manager()->getAnimationData("A")->getMovement("m")->getMovementBoneData("a")->frameList.count());
         }},
        {"nameless animation and texture", R"({"animation_data": [{}], "texture_data": [{"width": 3}, {"name": "t"}]})",
         "an animation without a name was skipped (and 1 more problems)",
         [] {
             EXPECT_EQ(0u, manager()->getAnimationDatas()->count());
             CCTextureData* t = manager()->getTextureData("t");
             ASSERT_NE(nullptr, t);
             EXPECT_FLOAT_EQ(0.5f, t->pivotX);
         }},
        {"sprite sheets",
         R"({"config_file_path": ["s.plist", 3, "t.sheet.plist", "dir.x/u"], "config_png_path": ["s.jpg"]})",
         R"(sprite sheet 1 of "config_file_path" is not a path, skipped)",
         [] {
             RelativeData* r = manager()->getRelativeData("cases/sprite sheets.ExportJson");
             ASSERT_NE(nullptr, r);
             ASSERT_EQ(3u, r->spriteSheets.size());
             EXPECT_EQ("cases/s.plist", r->spriteSheets[0].plistPath);
             EXPECT_EQ("cases/s.jpg", r->spriteSheets[0].imagePath);
             EXPECT_EQ("cases/t.sheet.png", r->spriteSheets[1].imagePath);
             EXPECT_EQ("cases/dir.x/u.png", r->spriteSheets[2].imagePath);
         },
         "armature sprite sheet cases/s.plist: no such file\n"
         "armature sprite sheet cases/t.sheet.plist: no such file\n"
         "armature sprite sheet cases/dir.x/u: no such file\n"},
    };

    TempDir bundle;
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(bundle.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCArmatureDataManager::purge();
        const std::string path = std::string("cases/") + c.name + ".ExportJson";
        writeFile(bundle / path, c.text);
        const std::string out = load(path.c_str());
        if (c.line.empty()) {
            EXPECT_EQ("", out);
        } else {
            EXPECT_EQ(c.sheetLines + "armature export " + path + ": " + c.line + "\n", out);
        }
        c.check();
    }
}

TEST_F(DataReaderTest, FilesThatCannotBeExportsAreRefusedBeforeReading) {
    TempDir bundle;
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(bundle.path());
    writeFile(bundle / "empty.ExportJson", "");
    writeFile(bundle / "big.ExportJson", "");
    std::filesystem::resize_file(bundle / "big.ExportJson", CCDataReaderHelper::kMaxFileSize + 1);
    writeFile(bundle / "notes.txt", "{}");
    writeFile(bundle / "lower.json", "{}");

    const struct {
        const char* path;
        const char* line;
    } cases[] = {
        {"missing.ExportJson", "no such file"},
        {"empty.ExportJson", "empty file"},
        {"big.ExportJson", "16777217 bytes, more than the 16777216 allowed, refused"},
        {"notes.txt", "not an armature export (.ExportJson, .json or .xml)"},
        {"lower.json", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.line ? "armature export " + std::string(c.path) + ": " + c.line + "\n" : std::string(),
                  load(c.path))
            << c.path;
    }
    EXPECT_EQ("", load(""));
    EXPECT_EQ("", load(nullptr));
    EXPECT_FALSE(CCDataReaderHelper::sharedDataReaderHelper()->addDataFromFile(nullptr));
    EXPECT_TRUE(CCDataReaderHelper::sharedDataReaderHelper()->addDataFromFile("lower.json"));
    EXPECT_TRUE(managerIsEmpty());
}

}  // namespace
