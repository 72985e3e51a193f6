// The editor's XML export (the DragonBones 2.x skeleton) read into the data
// the JSON export gives, from small files the tests write: bones and their
// parents, displays hung from their symbol's origin, movements and keyframes
// (at the keyframes and between them, as played, and a keyframe's own
// pivot), events and sounds, the texture atlas, the read scale, refused
// files, the reader chosen by content, the sheet given and the asynchronous
// form; and one armature written both ways from one table, its bones'
// transforms compared as it plays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/CCScene.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTextureCache.h"
#include "engine/studio/CCArmature.h"
#include "engine/studio/CCArmatureAnimation.h"
#include "engine/studio/CCBone.h"
#include "engine/studio/CCDisplayManager.h"
#include "engine/studio/CCSkin.h"
#include "studio_test_support.h"
#include "temp_dir.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using lumira_testing::TempDir;
using lumira_testing::writeFile;

namespace {

constexpr float kDeg = 3.14159265358979323846f / 180;
constexpr float kTolerance = 1e-4f;

CCArmatureDataManager* manager() { return CCArmatureDataManager::sharedArmatureDataManager(); }

std::string number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    return buffer;
}

std::vector<std::string> boneNames(CCArmatureData* armature) {
    std::vector<std::string> names;
    CCObject* object = nullptr;
    CCARRAY_FOREACH(&armature->boneList, object) { names.push_back(static_cast<CCBoneData*>(object)->name); }
    return names;
}

CCFrameData* frameOf(const char* animation, const char* movement, const char* bone, int index) {
    CCAnimationData* a = manager()->getAnimationData(animation);
    CCMovementData* m = a ? a->getMovement(movement) : nullptr;
    CCMovementBoneData* b = m ? m->getMovementBoneData(bone) : nullptr;
    return b ? b->getFrameData(index) : nullptr;
}

bool managerIsEmpty() {
    return manager()->getArmatureDatas()->count() == 0 && manager()->getAnimationDatas()->count() == 0 &&
           manager()->getTextureDatas()->count() == 0;
}

// Frame events as "name@frame".
class FrameEvents : public CCObject {
public:
    void onFrame(CCBone*, const char* name, int originFrame, int) {
        seen.push_back(std::string(name) + "@" + std::to_string(originFrame));
    }
    std::vector<std::string> seen;
};

class Progress : public CCObject {
public:
    void onProgress(float progress) { values.push_back(progress); }
    std::vector<float> values;
};

class XmlExportTest : public studio_testing::StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(bundle.path());
        CCDirector::sharedDirector()->setAnimationInterval(kStep);
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        drawFrame();
    }
    void TearDown() override {
        StudioTest::TearDown();
        CCDirector::sharedDirector()->setAnimationInterval(1.0 / 60);
    }
    // Writes the file into the bundle, loads it and returns the console's.
    std::string load(const std::string& name, const std::string& text) {
        writeFile(bundle / name, text);
        ::testing::internal::CaptureStdout();
        manager()->addArmatureFileInfo(name.c_str());
        return ::testing::internal::GetCapturedStdout();
    }
    CCArmature* onStage(const char* name) {
        CCArmature* armature = CCArmature::create(name);
        EXPECT_NE(nullptr, armature) << name;
        if (armature) scene->addChild(armature);
        return armature;
    }
    TempDir bundle;
    CCScene* scene = nullptr;
};

TEST_F(XmlExportTest, BonesTheirParentsAndTransforms) {
    // Listed child first: the bones come parents first.
    EXPECT_EQ("armature export t.xml: armature \"T\": bone \"lost\" skipped, it names a missing parent \"nobody\"\n",
              load("t.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<skeleton name="T" frameRate="24" version="2.2"><armatures><armature name="T">
  <b name="hand" parent="arm" x="4" y="0"/>
  <b name="root" x="10" y="-20" kX="30" kY="30" cX="1.5" cY="0.5" z="2"/>
  <b name="arm" parent="root" x="5" y="5" kX="-90" kY="-90" z="3"/>
  <b name="lost" parent="nobody"/>
</armature></armatures></skeleton>)"));
    CCArmatureData* armature = manager()->getArmatureData("T");
    ASSERT_NE(nullptr, armature);
    EXPECT_EQ((std::vector<std::string>{"root", "arm", "hand"}), boneNames(armature));
    // y and the angles turned into a y-up frame: 30 degrees clockwise on the
    // screen is −30 counter-clockwise.
    const struct {
        const char* name;
        const char* parent;
        float x, y, rotation, scaleX, scaleY;
        int z;
    } bones[] = {
        {"root", "", 10, 20, -30, 1.5f, 0.5f, 2},
        {"arm", "root", 5, -5, 90, 1, 1, 3},
        {"hand", "arm", 4, 0, 0, 1, 1, 0},
    };
    for (const auto& expected : bones) {
        SCOPED_TRACE(expected.name);
        CCBoneData* bone = armature->getBoneData(expected.name);
        ASSERT_NE(nullptr, bone);
        EXPECT_EQ(expected.parent, bone->parentName);
        EXPECT_FLOAT_EQ(expected.x, bone->x);
        EXPECT_FLOAT_EQ(expected.y, bone->y);
        EXPECT_NEAR(expected.rotation * kDeg, bone->skewY, kTolerance);
        EXPECT_NEAR(-expected.rotation * kDeg, bone->skewX, kTolerance);
        EXPECT_FLOAT_EQ(expected.scaleX, bone->scaleX);
        EXPECT_FLOAT_EQ(expected.scaleY, bone->scaleY);
        EXPECT_EQ(expected.z, bone->zOrder);
        EXPECT_NEAR(expected.scaleX * std::cos(expected.rotation * kDeg), bone->boneDataTransform.a, kTolerance);
        EXPECT_NEAR(expected.scaleX * std::sin(expected.rotation * kDeg), bone->boneDataTransform.b, kTolerance);
        EXPECT_FLOAT_EQ(expected.y, bone->boneDataTransform.ty);
    }
    // Down the chain (a bone takes its parent's place and turn, not its
    // scale): the arm stands at (5, −5) in the root's space, turned by
    // −30 + 90; the hand 4 along the arm from there.
    CCArmature* t = onStage("T");
    ASSERT_NE(nullptr, t);
    t->update(0);
    const CCAffineTransform hand = t->getBone("hand")->getNodeToArmatureTransform();
    const float c = std::cos(-30 * kDeg);
    const float s = std::sin(-30 * kDeg);
    const float armX = 10 + c * 1.5f * 5 - s * 0.5f * -5;
    const float armY = 20 + s * 1.5f * 5 + c * 0.5f * -5;
    EXPECT_NEAR(armX + 4 * std::cos(60 * kDeg), hand.tx, 1e-3f);
    EXPECT_NEAR(armY + 4 * std::sin(60 * kDeg), hand.ty, 1e-3f);
    EXPECT_NEAR(std::cos(60 * kDeg), hand.a, 1e-3f);
}

TEST_F(XmlExportTest, DisplaysHangFromTheSymbolsOrigin) {
    EXPECT_EQ("", load("d.xml", R"(<skeleton><armatures><armature name="D">
  <b name="pivoted" pX="10" pY="20"><d name="a" pX="4" pY="-6"/><d name="b"/></b>
  <b name="plain"><d name="c" pX="3" pY="4"/></b>
</armature></armatures></skeleton>)"));
    // The display's pivot less the bone's, y turned upward.
    const struct {
        const char* bone;
        int index;
        const char* name;
        float x, y;
    } displays[] = {
        {"pivoted", 0, "a", -6, 26},
        {"pivoted", 1, "b", -10, 20},
        {"plain", 0, "c", 3, -4},
    };
    CCArmatureData* armature = manager()->getArmatureData("D");
    ASSERT_NE(nullptr, armature);
    for (const auto& expected : displays) {
        SCOPED_TRACE(expected.name);
        auto* display =
            dynamic_cast<CCSpriteDisplayData*>(armature->getBoneData(expected.bone)->getDisplayData(expected.index));
        ASSERT_NE(nullptr, display);
        EXPECT_EQ(expected.name, display->displayName);
        EXPECT_FLOAT_EQ(expected.x, display->skinData.x);
        EXPECT_FLOAT_EQ(expected.y, display->skinData.y);
    }
    EXPECT_EQ(2u, armature->getBoneData("pivoted")->displayDataList.count());
}

TEST_F(XmlExportTest, AKeyframesOwnPivotKeepsItsSymbolInPlace) {
    // The bone's anchor is (10, 20) into its symbol (keyframe 0 names no
    // pivot and keeps the bone's); keyframes 1 and 2 put the anchor at the
    // symbol's origin instead, so the bone moves by the difference, turned
    // with the keyframe: the symbol's origin (where its display hangs, at
    // (−10, 20) from the bone) stays at the keyframe's x, y.
    EXPECT_EQ("", load("p.xml", R"(<skeleton><armatures><armature name="P">
  <b name="a" pX="10" pY="20"><d name="s"/></b></armature></armatures>
<animations><animation name="P"><mov name="m" dr="2"><b name="a">
  <f dr="1"/><f pX="0" pY="0" dr="1"/><f pX="0" pY="0" kX="-90" kY="-90" dr="0"/>
</b></mov></animation></animations></skeleton>)"));
    const struct {
        int index;
        float x, y;
    } frames[] = {{0, 0, 0}, {1, 10, -20}, {2, 20, 10}};
    for (const auto& expected : frames) {
        SCOPED_TRACE(expected.index);
        CCFrameData* frame = frameOf("P", "m", "a", expected.index);
        ASSERT_NE(nullptr, frame);
        EXPECT_NEAR(expected.x, frame->x, kTolerance);
        EXPECT_NEAR(expected.y, frame->y, kTolerance);
    }
    auto* display =
        static_cast<CCSpriteDisplayData*>(manager()->getArmatureData("P")->getBoneData("a")->getDisplayData(0));
    EXPECT_FLOAT_EQ(-10, display->skinData.x);
    EXPECT_FLOAT_EQ(20, display->skinData.y);
}

TEST_F(XmlExportTest, PositionsFollowTheReadScale) {
    CCDataReaderHelper::setPositionReadScale(2);
    EXPECT_EQ("", load("r.xml", R"(<skeleton><armatures><armature name="R">
  <b name="a" x="3" y="4" pX="1" pY="1"><d name="s" pX="2" pY="3"/></b></armature></armatures>
<animations><animation name="R"><mov name="m" dr="1"><b name="a"><f x="5" y="4" pX="1" pY="1" dr="1"/></b></mov>
</animation></animations></skeleton>)"));
    CCBoneData* bone = manager()->getArmatureData("R")->getBoneData("a");
    EXPECT_FLOAT_EQ(6, bone->x);
    EXPECT_FLOAT_EQ(-8, bone->y);
    auto* display = static_cast<CCSpriteDisplayData*>(bone->getDisplayData(0));
    EXPECT_FLOAT_EQ(2, display->skinData.x);
    EXPECT_FLOAT_EQ(-4, display->skinData.y);
    EXPECT_FLOAT_EQ(4, frameOf("R", "m", "a", 0)->x);
    EXPECT_FLOAT_EQ(0, frameOf("R", "m", "a", 0)->y);
}

const char* kMovements = R"(<skeleton name="M" frameRate="30" version="2.2">
<armatures><armature name="M"><b name="a" x="2" y="0"><d name="one"/><d name="two"/></b></armature></armatures>
<animations><animation name="M">
  <mov name="walk" dr="10" to="0" drTW="10" lp="1">
    <b name="a">
      <f x="2" y="0" dr="4"/>
      <f x="12" y="-8" kX="-90" kY="-90" cX="2" z="1" dI="1" dr="6" twE="-1"/>
      <f x="2" y="0" dr="0" hide="1" twE="NaN"><colorTransform aM="50" rM="100" gM="0"/></f>
    </b>
  </mov>
  <mov name="eased" dr="4" to="2" drTW="8" lp="0" twE="0.5">
    <b name="a" sc="2" dl="0.25"><f dr="4" twE="-1"/><f x="4" dr="0"/></b>
  </mov>
  <mov name="talk" dr="8" to="0" drTW="8" lp="0">
    <b name="a"><f x="2" dr="3"/><f x="2" dr="5" evt="open" sd="click"/><f x="2" dr="0" evt="close"/></b>
  </mov>
</animation></animations></skeleton>)";

TEST_F(XmlExportTest, MovementsAndTheirKeyframes) {
    EXPECT_EQ("", load("m.xml", kMovements));
    CCAnimationData* animation = manager()->getAnimationData("M");
    ASSERT_NE(nullptr, animation);
    EXPECT_EQ((std::vector<std::string>{"walk", "eased", "talk"}), animation->movementNames);
    const struct {
        const char* name;
        int duration, durationTo, durationTween;
        bool loop;
        CCTweenType easing;
        float boneScale, boneDelay;
    } movements[] = {
        {"walk", 10, 0, 10, true, Linear, 1, 0},
        {"eased", 4, 2, 8, false, Quad_EaseOut, 2, 0.25f},
        {"talk", 8, 0, 8, false, Linear, 1, 0},
    };
    for (const auto& expected : movements) {
        SCOPED_TRACE(expected.name);
        CCMovementData* movement = animation->getMovement(expected.name);
        ASSERT_NE(nullptr, movement);
        EXPECT_EQ(expected.duration, movement->duration);
        EXPECT_EQ(expected.durationTo, movement->durationTo);
        EXPECT_EQ(expected.durationTween, movement->durationTween);
        EXPECT_EQ(expected.loop, movement->loop);
        EXPECT_EQ(expected.easing, movement->tweenEasing);
        CCMovementBoneData* bone = movement->getMovementBoneData("a");
        ASSERT_NE(nullptr, bone);
        EXPECT_EQ(expected.duration, bone->duration);
        EXPECT_FLOAT_EQ(expected.boneScale, bone->scale);
        EXPECT_FLOAT_EQ(expected.boneDelay, bone->delay);
    }

    // Offsets from the bind pose (x 2), started where the ones before end,
    // with a closing keyframe where the last ends.
    const struct {
        const char* movement;
        int index;
        int frameID, duration;
        float x, y, rotation, scaleX;
        int z, displayIndex;
        bool tween;
        CCTweenType easing;
    } frames[] = {
        {"walk", 0, 0, 4, 0, 0, 0, 1, 0, 0, true, Linear},
        {"walk", 1, 4, 6, 10, 8, 90, 2, 1, 1, true, Quad_EaseIn},
        {"walk", 2, 10, 0, 0, 0, 0, 1, 0, -1, false, Linear},
        {"walk", 3, 10, 0, 0, 0, 0, 1, 0, -1, false, Linear},
        // The movement's easing is every keyframe's.
        {"eased", 0, 0, 4, -2, 0, 0, 1, 0, 0, true, TWEEN_EASING_MAX},
        {"eased", 1, 4, 0, 2, 0, 0, 1, 0, 0, true, TWEEN_EASING_MAX},
    };
    for (const auto& expected : frames) {
        SCOPED_TRACE(std::string(expected.movement) + " " + std::to_string(expected.index));
        CCFrameData* frame = frameOf("M", expected.movement, "a", expected.index);
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(expected.frameID, frame->frameID);
        EXPECT_EQ(expected.duration, frame->duration);
        EXPECT_FLOAT_EQ(expected.x, frame->x);
        EXPECT_FLOAT_EQ(expected.y, frame->y);
        EXPECT_NEAR(expected.rotation * kDeg, frame->skewY, kTolerance);
        EXPECT_NEAR(-expected.rotation * kDeg, frame->skewX, kTolerance);
        EXPECT_FLOAT_EQ(expected.scaleX, frame->scaleX);
        EXPECT_EQ(expected.z, frame->zOrder);
        EXPECT_EQ(expected.displayIndex, frame->displayIndex);
        EXPECT_EQ(expected.tween, frame->isTween);
        EXPECT_EQ(expected.easing, frame->tweenEasing);
    }
    EXPECT_EQ(nullptr, frameOf("M", "walk", "a", 4));
    // Colour multipliers in percent.
    CCFrameData* last = frameOf("M", "walk", "a", 2);
    EXPECT_TRUE(last->isUseColorInfo);
    EXPECT_EQ(128, last->a);
    EXPECT_EQ(255, last->r);
    EXPECT_EQ(0, last->g);
    EXPECT_EQ(255, last->b);
    EXPECT_FALSE(frameOf("M", "walk", "a", 1)->isUseColorInfo);
}

TEST_F(XmlExportTest, PlayedBetweenAndAtTheKeyframes) {
    EXPECT_EQ("", load("m.xml", kMovements));
    CCArmature* armature = onStage("M");
    ASSERT_NE(nullptr, armature);
    CCBone* bone = armature->getBone("a");
    armature->getAnimation()->play("walk", 0);
    // Frame 2: halfway, linear, from x 2 to 12; frame 4 the keyframe
    // itself; frame 7 halfway eased in (a quarter of the way) back to 2.
    const struct {
        int frame;
        float x, y, rotation;
        int display;
    } expected[] = {
        {2, 7, 4, 45, 0},
        {4, 12, 8, 90, 1},
        {7, 12 - 10 * 0.25f, 8 - 8 * 0.25f, 90 - 90 * 0.25f, 1},
    };
    size_t next = 0;
    for (int tick = 0; tick < 12 && next < std::size(expected); ++tick) {
        drawFrame();
        if (armature->getAnimation()->getCurrentFrameIndex() != expected[next].frame) continue;
        SCOPED_TRACE(expected[next].frame);
        EXPECT_NEAR(expected[next].x, bone->getWorldInfo()->x, 1e-3f);
        EXPECT_NEAR(expected[next].y, bone->getWorldInfo()->y, 1e-3f);
        EXPECT_NEAR(expected[next].rotation * kDeg, bone->getWorldInfo()->skewY, 1e-3f);
        EXPECT_EQ(expected[next].display, bone->getDisplayManager()->getCurrentDisplayIndex());
        ++next;
    }
    EXPECT_EQ(std::size(expected), next);
}

TEST_F(XmlExportTest, EventsAtTheirFramesAndSounds) {
    EXPECT_EQ("", load("m.xml", kMovements));
    EXPECT_EQ("open", frameOf("M", "talk", "a", 1)->strEvent);
    EXPECT_EQ("click", frameOf("M", "talk", "a", 1)->strSound);
    EXPECT_EQ("close", frameOf("M", "talk", "a", 2)->strEvent);
    // The closing keyframe raises nothing again.
    EXPECT_EQ("", frameOf("M", "talk", "a", 3)->strEvent);

    CCArmature* armature = onStage("M");
    ASSERT_NE(nullptr, armature);
    auto* events = new FrameEvents();
    armature->getAnimation()->setFrameEventCallFunc(events, frameEvent_selector(FrameEvents::onFrame));
    armature->getAnimation()->play("talk", 0);
    for (int tick = 0; tick < 14; ++tick) drawFrame();
    EXPECT_TRUE(armature->getAnimation()->isComplete());
    EXPECT_EQ((std::vector<std::string>{"open@3", "close@8"}), events->seen);
    armature->getAnimation()->setFrameEventCallFunc(nullptr, nullptr);
    events->release();
}

TEST_F(XmlExportTest, TheTextureAtlas) {
    // The atlas's image is not there: no sprite frames.
    EXPECT_EQ("armature sprite sheet a.xml: no image A.png\n"
              "armature export a.xml: a sub-texture without a name was skipped\n",
              load("a.xml", R"(<skeleton name="A"><TextureAtlas name="A" imagePath="A.png">
  <SubTexture name="parts-tail" x="0" y="0" width="20" height="40"/>
  <SubTexture name="head" x="20" y="0" width="16" height="8" pX="3" pY="4"/>
  <SubTexture width="1" height="1"/>
</TextureAtlas></skeleton>)"));
    // A texture atlas file of its own is read too.
    EXPECT_EQ("", load("texture.xml",
                       R"(<TextureAtlas name="B"><SubTexture name="eye" width="2" height="3"/></TextureAtlas>)"));
    // The pivot is the image's top-left corner, where a display's pivot
    // places it.
    const struct {
        const char* name;
        float width, height;
    } textures[] = {{"parts-tail", 20, 40}, {"head", 16, 8}, {"eye", 2, 3}};
    for (const auto& expected : textures) {
        SCOPED_TRACE(expected.name);
        CCTextureData* texture = manager()->getTextureData(expected.name);
        ASSERT_NE(nullptr, texture);
        EXPECT_FLOAT_EQ(expected.width, texture->width);
        EXPECT_FLOAT_EQ(expected.height, texture->height);
        EXPECT_FLOAT_EQ(0, texture->pivotX);
        EXPECT_FLOAT_EQ(1, texture->pivotY);
    }
    EXPECT_EQ(3u, manager()->getTextureDatas()->count());
    manager()->removeArmatureFileInfo("a.xml");
    manager()->removeArmatureFileInfo("texture.xml");
    EXPECT_TRUE(managerIsEmpty());
}

TEST_F(XmlExportTest, BadFilesGiveNoDataAndOneLine) {
    std::string deep = "<skeleton>";
    for (int i = 0; i < 40; ++i) deep += "<animations>";
    for (int i = 0; i < 40; ++i) deep += "</animations>";
    deep += "</skeleton>";
    const struct {
        const char* file;
        const char* text;
        const char* line;
    } cases[] = {
        {"cut.xml", "<skeleton><armatures>", "not well-formed XML (line 1)"},
        {"typed.xml", "<!DOCTYPE skeleton [<!ENTITY a \"aaaa\">]><skeleton name=\"&a;\"/>",
         "a document type declaration is not read"},
        {"other.xml", "<plist><dict/></plist>", "not an armature export (the root is not <skeleton>)"},
        {"plain.xml", "skeleton", "not well-formed XML (line 1)"},
        {"empty.xml", " \n", "not well-formed XML (line 2)"},
        {"deep.xml", deep.c_str(), "nested deeper than 32 levels, refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ("armature export " + std::string(c.file) + ": " + c.line + "\n", load(c.file, c.text));
        EXPECT_TRUE(managerIsEmpty());
        EXPECT_FALSE(CCDataReaderHelper::sharedDataReaderHelper()->isConfigFileRead(c.file));
    }
}

TEST_F(XmlExportTest, TheReaderIsChosenByContent) {
    // Markup in a JSON-named file is XML; a JSON object in an XML-named one
    // is JSON.
    EXPECT_EQ("", load("x.ExportJson",
                       "\xEF\xBB\xBF  <skeleton><armatures><armature name=\"X\"><b name=\"x\" y=\"3\"/>"
                       "</armature></armatures></skeleton>"));
    EXPECT_EQ("", load("j.xml", R"({"armature_data": [{"name": "J", "bone_data": [{"name": "j", "y": 3}]}]})"));
    ASSERT_NE(nullptr, manager()->getArmatureData("X"));
    ASSERT_NE(nullptr, manager()->getArmatureData("J"));
    EXPECT_FLOAT_EQ(-3, manager()->getArmatureData("X")->getBoneData("x")->y);
    EXPECT_FLOAT_EQ(3, manager()->getArmatureData("J")->getBoneData("j")->y);
}

const char* kSheetExport = R"(<skeleton><armatures><armature name="S">
  <b name="head"><d name="head.png"/></b>
</armature></armatures></skeleton>)";

TEST_F(XmlExportTest, TheSheetGivenFramesTheDisplays) {
    const std::string plist = studio_testing::fixtureDir() + "/armature/Lumi0.plist";
    const std::string image = studio_testing::fixtureDir() + "/armature/Lumi0.png";
    writeFile(bundle / "s.xml", kSheetExport);
    manager()->addArmatureFileInfo(image.c_str(), plist.c_str(), "s.xml");
    CCArmature* armature = onStage("S");
    ASSERT_NE(nullptr, armature);
    auto* skin = dynamic_cast<CCSkin*>(armature->getBone("head")->getDisplayRenderNode());
    ASSERT_NE(nullptr, skin);
    EXPECT_EQ(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("head.png")->getTexture(),
              skin->getTexture());
    EXPECT_FLOAT_EQ(16, skin->getContentSize().width);
}

TEST_F(XmlExportTest, TheAsynchronousFormReadsXmlToo) {
    writeFile(bundle / "s.xml", kSheetExport);
    auto* progress = new Progress();
    manager()->addArmatureFileInfoAsync("s.xml", progress, schedule_selector(Progress::onProgress));
    for (int i = 0; i < 100 && (progress->values.empty() || progress->values.back() < 1); ++i) {
        manager()->waitForAsyncData(5000);
        drawFrame();
    }
    EXPECT_EQ((std::vector<float>{1.0f}), progress->values);
    CCArmatureData* armature = manager()->getArmatureData("S");
    ASSERT_NE(nullptr, armature);
    EXPECT_EQ((std::vector<std::string>{"head"}), boneNames(armature));
    progress->release();
}

// One armature as a table: its bones' bind poses and the keyframes of one
// movement, in the data model's frame (y up, counter-clockwise degrees).
struct BoneRow {
    const char* name;
    const char* parent;
    float x, y, rotation, scaleX, scaleY;
};
struct KeyRow {
    const char* bone;
    int frame;
    float x, y, rotation, scaleX, scaleY;
    bool easeIn;  // towards the next keyframe
};
const BoneRow kBones[] = {
    {"body", "", 0, 40, 0, 1, 1},
    {"arm", "body", 12, 20, 30, 1, 1},
    {"hand", "arm", 16, 0, 0, 1.2f, 0.8f},
};
const KeyRow kKeys[] = {
    {"body", 0, 0, 40, 0, 1, 1, false},   {"body", 10, 0, 44, 0, 1, 1, false},
    {"arm", 0, 12, 20, 30, 1, 1, true},   {"arm", 5, 12, 20, 120, 1, 1, false},
    {"arm", 10, 12, 20, 30, 1, 1, false}, {"hand", 0, 16, 0, 0, 1.2f, 0.8f, false},
    {"hand", 4, 16, 2, -45, 1, 1, false}, {"hand", 10, 16, 0, 0, 1.2f, 0.8f, false},
};
constexpr int kLength = 10;

const BoneRow& boneRow(const std::string& name) {
    for (const BoneRow& row : kBones) {
        if (name == row.name) return row;
    }
    return kBones[0];
}

// The JSON export: radians, y up, keyframes at start frames as offsets from
// the bind pose.
std::string asJson(const char* name) {
    std::string bones;
    for (const BoneRow& b : kBones) {
        bones += std::string(bones.empty() ? "" : ",") + R"({"name": ")" + b.name + R"(", "parent": ")" + b.parent +
                 R"(", "x": )" + number(b.x) + R"(, "y": )" + number(b.y) + R"(, "kX": )" + number(-b.rotation * kDeg) +
                 R"(, "kY": )" + number(b.rotation * kDeg) + R"(, "cX": )" + number(b.scaleX) + R"(, "cY": )" +
                 number(b.scaleY) + "}";
    }
    std::string movementBones;
    for (const BoneRow& b : kBones) {
        std::string frames;
        for (const KeyRow& k : kKeys) {
            if (std::string(k.bone) != b.name) continue;
            frames += std::string(frames.empty() ? "" : ",") + R"({"fi": )" + std::to_string(k.frame) + R"(, "x": )" +
                      number(k.x - b.x) + R"(, "y": )" + number(k.y - b.y) + R"(, "kX": )" +
                      number(-(k.rotation - b.rotation) * kDeg) + R"(, "kY": )" +
                      number((k.rotation - b.rotation) * kDeg) + R"(, "cX": )" + number(k.scaleX - b.scaleX + 1) +
                      R"(, "cY": )" + number(k.scaleY - b.scaleY + 1) + R"(, "twE": )" +
                      std::to_string(k.easeIn ? Quad_EaseIn : Linear) + "}";
        }
        movementBones += std::string(movementBones.empty() ? "" : ",") + R"({"name": ")" + b.name +
                         R"(", "frame_data": [)" + frames + "]}";
    }
    const std::string n = name;
    return R"({"armature_data": [{"name": ")" + n + R"(", "version": 1.6, "bone_data": [)" + bones +
           R"(]}], "animation_data": [{"name": ")" + n + R"(", "mov_data": [{"name": "go", "dr": )" +
           std::to_string(kLength) + R"(, "to": 0, "drTW": )" + std::to_string(kLength) +
           R"(, "lp": true, "mov_bone_data": [)" + movementBones + "]}]}]}";
}

// The XML export: degrees clockwise on a y-down screen, whole poses lasting
// dr frames each.
std::string asXml(const char* name) {
    auto pose = [](float x, float y, float rotation, float scaleX, float scaleY) {
        return " x=\"" + number(x) + "\" y=\"" + number(-y) + "\" kX=\"" + number(-rotation) + "\" kY=\"" +
               number(-rotation) + "\" cX=\"" + number(scaleX) + "\" cY=\"" + number(scaleY) + "\"";
    };
    const std::string n = name;
    std::string xml =
        "<skeleton name=\"" + n + "\" frameRate=\"24\" version=\"2.2\"><armatures><armature name=\"" + n + "\">";
    for (const BoneRow& b : kBones) {
        xml += std::string("<b name=\"") + b.name + "\" parent=\"" + b.parent + "\"" +
               pose(b.x, b.y, b.rotation, b.scaleX, b.scaleY) + "/>";
    }
    xml += "</armature></armatures><animations><animation name=\"" + n + "\"><mov name=\"go\" dr=\"" +
           std::to_string(kLength) + "\" to=\"0\" drTW=\"" + std::to_string(kLength) + "\" lp=\"1\">";
    for (const BoneRow& b : kBones) {
        xml += std::string("<b name=\"") + b.name + "\">";
        for (size_t i = 0; i < std::size(kKeys); ++i) {
            const KeyRow& k = kKeys[i];
            if (std::string(k.bone) != b.name) continue;
            const bool last = i + 1 == std::size(kKeys) || std::string(kKeys[i + 1].bone) != b.name;
            const int length = (last ? kLength : kKeys[i + 1].frame) - k.frame;
            xml += "<f" + pose(k.x, k.y, k.rotation, k.scaleX, k.scaleY) + " dr=\"" + std::to_string(length) + "\"" +
                   (k.easeIn ? " twE=\"-1\"" : "") + "/>";
        }
        xml += "</b>";
    }
    return xml + "</mov></animation></animations></skeleton>";
}

TEST_F(XmlExportTest, TheSameArmatureAsJsonAndAsXmlPlaysAlike) {
    EXPECT_EQ("", load("eq.ExportJson", asJson("EqJson")));
    EXPECT_EQ("", load("eq.xml", asXml("EqXml")));
    CCArmature* json = onStage("EqJson");
    CCArmature* xml = onStage("EqXml");
    ASSERT_NE(nullptr, json);
    ASSERT_NE(nullptr, xml);
    json->getAnimation()->play("go", 0);
    xml->getAnimation()->play("go", 0);
    int moved = 0;
    for (int tick = 0; tick < 2 * kLength + 3; ++tick) {
        drawFrame();
        ASSERT_EQ(json->getAnimation()->getCurrentFrameIndex(), xml->getAnimation()->getCurrentFrameIndex());
        for (const BoneRow& row : kBones) {
            SCOPED_TRACE(std::string(row.name) + " at tick " + std::to_string(tick));
            const CCAffineTransform a = json->getBone(row.name)->getNodeToArmatureTransform();
            const CCAffineTransform b = xml->getBone(row.name)->getNodeToArmatureTransform();
            EXPECT_NEAR(a.a, b.a, 1e-3f);
            EXPECT_NEAR(a.b, b.b, 1e-3f);
            EXPECT_NEAR(a.c, b.c, 1e-3f);
            EXPECT_NEAR(a.d, b.d, 1e-3f);
            EXPECT_NEAR(a.tx, b.tx, 1e-3f);
            EXPECT_NEAR(a.ty, b.ty, 1e-3f);
        }
        if (std::fabs(xml->getBone("arm")->getWorldInfo()->skewY - boneRow("arm").rotation * kDeg) > 0.1f) ++moved;
    }
    // The comparison saw the arm turn.
    EXPECT_GT(moved, 3);
}

}  // namespace
