// The scene reader: a small scene written by the test gives its node tree
// (tags, positions, scales, rotations, visibility, order) and each object's
// components with their values; bad files give null with one console line;
// components whose class or file is wrong are left out; attributes and the
// controller on their own.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/CCDirector.h"
#include "engine/CCFileUtils.h"
#include "engine/CCParticleSystemQuad.h"
#include "engine/CCScene.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTMXTiledMap.h"
#include "engine/SimpleAudioEngine.h"
#include "engine/CCTextureCache.h"
#include "engine/gui/UITouchGroup.h"
#include "engine/studio/CCSGUIReader.h"
#include "engine/studio/CCArmature.h"
#include "engine/studio/CCArmatureDataManager.h"
#include "engine/studio/CCComAttribute.h"
#include "engine/studio/CCComAudio.h"
#include "engine/studio/CCComController.h"
#include "engine/studio/CCComRender.h"
#include "engine/studio/CCSSceneReader.h"
#include "gl_test_support.h"
#include "scene_fixture.h"
#include "temp_dir.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

size_t countOf(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// Notes each component the reader tells of.
class Target : public CCObject {
public:
    void onComponent(CCObject* component, void* data) {
        auto* com = dynamic_cast<CCComponent*>(component);
        names.push_back(com ? com->getName() : "?");
        hadData = hadData && data != nullptr;
    }
    std::vector<std::string> names;
    bool hadData = true;
};

class SceneReaderTest : public engine_testing::HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
    }
    void TearDown() override {
        SceneReader::purge();
        GUIReader::purge();
        CCArmatureDataManager::purge();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        HeadlessGLTest::TearDown();
    }

    // The reader's result and what it printed.
    CCNode* read(const std::string& name, std::string* log) {
        ::testing::internal::CaptureStdout();
        CCNode* node = SceneReader::sharedSceneReader()->createNodeWithSceneFile(name.c_str());
        *log = ::testing::internal::GetCapturedStdout();
        return node;
    }

    lumira_testing::TempDir dir;
};

TEST_F(SceneReaderTest, ASceneGivesItsNodeTreeAndComponents) {
    Target target;
    SceneReader::setTarget(&target, callfuncOD_selector(Target::onComponent));
    std::string log;
    CCNode* root = read(studio_testing::writeScene(dir), &log);
    ASSERT_NE(nullptr, root) << log;
    EXPECT_EQ("", log);
    SceneReader* reader = SceneReader::sharedSceneReader();

    for (const studio_testing::SceneObject& o : studio_testing::sceneObjects()) {
        SCOPED_TRACE(o.tag);
        CCNode* node = reader->getNodeByTag(o.tag);
        ASSERT_NE(nullptr, node);
        EXPECT_EQ(o.parentTag < 0 ? nullptr : reader->getNodeByTag(o.parentTag), node->getParent());
        EXPECT_FLOAT_EQ(o.x, node->getPositionX());
        EXPECT_FLOAT_EQ(o.y, node->getPositionY());
        EXPECT_FLOAT_EQ(o.scaleX, node->getScaleX());
        EXPECT_FLOAT_EQ(o.scaleY, node->getScaleY());
        EXPECT_FLOAT_EQ(o.rotation, node->getRotation());
        EXPECT_EQ(o.visible, node->isVisible());
        EXPECT_EQ(o.zOrder, node->getZOrder());
    }
    EXPECT_EQ(root, reader->getNodeByTag(1));
    EXPECT_EQ(nullptr, reader->getNodeByTag(99));

    // The hero: its sprite (ball.png is 12 x 12) shown as its child, its
    // attributes from hero.json, its sound.
    CCNode* hero = reader->getNodeByTag(10);
    auto* body = dynamic_cast<CCComRender*>(hero->getComponent("body"));
    ASSERT_NE(nullptr, body);
    auto* sprite = dynamic_cast<CCSprite*>(body->getNode());
    ASSERT_NE(nullptr, sprite);
    EXPECT_EQ(hero, sprite->getParent());
    EXPECT_FLOAT_EQ(12, sprite->getContentSize().width);
    auto* attributes = dynamic_cast<CCComAttribute*>(hero->getComponent("CCComAttribute"));
    ASSERT_NE(nullptr, attributes);
    EXPECT_EQ(12, attributes->getInt("hp"));
    EXPECT_FLOAT_EQ(1.5f, attributes->getFloat("speed"));
    EXPECT_EQ(1, attributes->getInt("speed"));
    EXPECT_TRUE(attributes->getBool("boss"));
    EXPECT_STREQ("Knight", attributes->getCString("title"));
    EXPECT_EQ(7, attributes->getInt("gear", 7));  // objects are skipped
    auto* hit = dynamic_cast<CCComAudio*>(hero->getComponent("hit"));
    ASSERT_NE(nullptr, hit);
    EXPECT_EQ(dir / "hit.wav", hit->getFile());
    EXPECT_TRUE(hit->isLoop());
    EXPECT_NE(nullptr, dynamic_cast<CCComController*>(reader->getNodeByTag(20)->getComponent("brain")));

    // The armature, named after its export, and the particle list.
    auto* lumi = dynamic_cast<CCComRender*>(reader->getNodeByTag(11)->getComponent("CCArmature"));
    ASSERT_NE(nullptr, lumi);
    auto* armature = dynamic_cast<CCArmature*>(lumi->getNode());
    ASSERT_NE(nullptr, armature);
    EXPECT_STREQ("Lumi", armature->getName().c_str());
    EXPECT_EQ(reader->getNodeByTag(11), armature->getParent());
    auto* sparks = dynamic_cast<CCComRender*>(reader->getNodeByTag(12)->getComponent("CCParticleSystemQuad"));
    ASSERT_NE(nullptr, sparks);
    auto* system = dynamic_cast<CCParticleSystemQuad*>(sparks->getNode());
    ASSERT_NE(nullptr, system);
    EXPECT_EQ(8u, system->getTotalParticles());

    // The tile map and the layout in its touch group.
    auto* field = dynamic_cast<CCComRender*>(reader->getNodeByTag(13)->getComponent("CCTMXTiledMap"));
    ASSERT_NE(nullptr, field);
    auto* map = dynamic_cast<CCTMXTiledMap*>(field->getNode());
    ASSERT_NE(nullptr, map);
    EXPECT_FLOAT_EQ(2, map->getMapSize().width);
    EXPECT_NE(nullptr, map->layerNamed("ground"));
    auto* hud = dynamic_cast<CCComRender*>(reader->getNodeByTag(14)->getComponent("GUIComponent"));
    ASSERT_NE(nullptr, hud);
    auto* group = dynamic_cast<ui::TouchGroup*>(hud->getNode());
    ASSERT_NE(nullptr, group);
    EXPECT_NE(nullptr, group->getWidgetByName("title"));

    // The target heard every component, in the file's order.
    EXPECT_EQ((std::vector<std::string>{"body", "CCComAttribute", "hit", "brain", "CCArmature",
                                         "CCParticleSystemQuad", "CCTMXTiledMap", "GUIComponent"}),
              target.names);
    EXPECT_TRUE(target.hadData);

    // A component's node leaves its owner with it.
    hero->removeComponent("body");
    EXPECT_EQ(nullptr, sprite->getParent());
}

TEST_F(SceneReaderTest, BadFilesGiveNullWithOneLine) {
    std::string deep = "{\"tag\": 0";
    for (int i = 0; i < SceneReader::kMaxDepth + 1; ++i) deep += ", \"gameobjects\": [{\"tag\": 0";
    for (int i = 0; i < SceneReader::kMaxDepth + 1; ++i) deep += "}]";
    deep += "}";
    std::string crowded = "{\"components\": [";
    for (int i = 0; i <= SceneReader::kMaxComponents; ++i) crowded += std::string(i ? "," : "") + "{}";
    crowded += "]}";
    std::string many = "{\"gameobjects\": [";
    for (int i = 0; i < SceneReader::kMaxNodes; ++i) many += std::string(i ? "," : "") + "{}";
    many += "]}";
    struct Case {
        const char* name;
        std::string text;  // not written when empty
        const char* said;
    };
    const Case cases[] = {
        {"missing.json", "", "cannot read"},
        {"text.json", "not json", "not JSON"},
        {"array.json", "[1, 2]", "not a JSON object"},
        {"deep.json", deep, "deeper than"},
        {"crowded.json", crowded, "more than 64 components"},
        {"many.json", many, "more than 10000 objects"},
        {"nul.json", std::string("{\"tag\": 1}\0", 11), "0 byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.text.empty()) dir.write(c.name, c.text);
        std::string log;
        EXPECT_EQ(nullptr, read(c.name, &log));
        EXPECT_EQ(1u, countOf(log, "SceneReader")) << log;
        EXPECT_NE(std::string::npos, log.find(c.said)) << log;
        EXPECT_EQ(nullptr, SceneReader::sharedSceneReader()->getNodeByTag(0));
    }
    // A file past the size limit is refused before it is read (a sparse file).
    std::filesystem::resize_file(dir.write("huge.json", "{}"), SceneReader::kMaxFileBytes + 1);
    std::string log;
    EXPECT_EQ(nullptr, read("huge.json", &log));
    EXPECT_EQ(1u, countOf(log, "SceneReader")) << log;
    EXPECT_NE(std::string::npos, log.find("larger than")) << log;
    EXPECT_EQ(nullptr, read("", &log));
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, SceneReader::sharedSceneReader()->createNodeWithSceneFile(nullptr));
    ::testing::internal::GetCapturedStdout();
}

TEST_F(SceneReaderTest, ComponentsOfUnknownClassesOrBadFilesAreLeftOut) {
    dir.write("ball.png", lumira_testing::readFile(studio_testing::studioFixtureDir() + "/layouts/images/ball.png"));
    struct Case {
        const char* component;
        const char* said;
    };
    const Case cases[] = {
        {R"({"classname": "CCWhatever"})", "unknown component class"},
        {R"({"classname": "CCSprite", "fileData": {"path": "/etc/passwd"}})", "is absolute"},
        {R"({"classname": "CCSprite", "fileData": {"path": "img/../../ball.png"}})", "leaves the scene's folder"},
        {R"({"classname": "CCSprite", "fileData": {"path": "gone.png"}})", "cannot be made"},
        {R"({"classname": "CCSprite"})", "names no file"},
        {R"({"classname": "CCSprite", "fileData": {"path": "f.png", "resourceType": 1}})", "names no sprite sheet"},
        {R"({"classname": "CCArmature", "fileData": {"path": "ball.png"}})", "cannot be made"},
        {R"({"classname": "CCComAttribute", "fileData": {"path": "none.json"}})", "cannot read the attribute file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        dir.write("one.json", std::string(R"({"tag": 3, "components": [)") + c.component +
                                  R"(, {"classname": "CCSprite", "name": "kept", "fileData": {"path": "ball.png"}}]})");
        std::string log;
        CCNode* node = read("one.json", &log);
        ASSERT_NE(nullptr, node) << log;
        EXPECT_NE(std::string::npos, log.find(c.said)) << log;
        EXPECT_EQ(1u, node->getChildrenCount());  // the kept sprite only
        EXPECT_NE(nullptr, node->getComponent("kept"));
    }
}

// Takes each attribute component off its node as it is told of it.
class Remover : public CCObject {
public:
    void onComponent(CCObject* component, void*) {
        auto* com = static_cast<CCComponent*>(component);
        if (dynamic_cast<CCComAttribute*>(com)) com->getOwner()->removeComponent(com);
    }
};

TEST_F(SceneReaderTest, AnAttributeFileNamedTwiceGivesItsValuesToBoth) {
    dir.write("a.json", R"({"hp": 3, "name": "imp"})");
    dir.write("two.json", R"({"gameobjects": [
      {"tag": 1, "components": [{"classname": "CCComAttribute", "fileData": {"path": "a.json"}}]},
      {"tag": 2, "components": [{"classname": "CCComAttribute", "fileData": {"path": "a.json"}}]}]})");
    for (bool remove : {false, true}) {
        SCOPED_TRACE(remove);
        Remover remover;
        if (remove) SceneReader::setTarget(&remover, callfuncOD_selector(Remover::onComponent));
        std::string log;
        ASSERT_NE(nullptr, read("two.json", &log)) << log;
        CCNode* second = SceneReader::sharedSceneReader()->getNodeByTag(2);
        auto* attributes = dynamic_cast<CCComAttribute*>(second->getComponent("CCComAttribute"));
        if (remove) {
            EXPECT_EQ(nullptr, attributes);
            continue;
        }
        ASSERT_NE(nullptr, attributes);
        EXPECT_EQ(3, attributes->getInt("hp"));
        EXPECT_STREQ("imp", attributes->getCString("name"));
    }
}

TEST_F(SceneReaderTest, AttributesKeepTheirKindsAndDefaults) {
    CCComAttribute* a = CCComAttribute::create();
    a->setInt("n", 42);
    a->setFloat("f", 2.75f);
    a->setBool("b", true);
    a->setCString("s", "text");
    a->setFloat("big", 1e12f);
    a->setFloat("small", -1e12f);
    struct Case {
        const char* key;
        int i;
        float f;
        bool b;
        const char* s;
    };
    const Case cases[] = {
        {"n", 42, 42, false, "def"},           {"f", 2, 2.75f, false, "def"},
        {"b", -1, -1, true, "def"},            {"s", -1, -1, false, "text"},
        {"big", INT_MAX, 1e12f, false, "def"}, {"small", INT_MIN, -1e12f, false, "def"},
        {"none", -1, -1, false, "def"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.i, a->getInt(c.key, -1));
        EXPECT_FLOAT_EQ(c.f, a->getFloat(c.key, -1));
        EXPECT_EQ(c.b, a->getBool(c.key, false));
        EXPECT_STREQ(c.s, a->getCString(c.key, "def"));
    }
    // A key set again changes kind; null keys are ignored.
    a->setCString("n", "now text");
    EXPECT_EQ(-1, a->getInt("n", -1));
    EXPECT_STREQ("now text", a->getCString("n"));
    a->setInt(nullptr, 1);
    EXPECT_EQ(5, a->getInt(nullptr, 5));
    // A file adds its values; one that is no object is refused.
    dir.write("attrs.json", R"({"n": 7, "list": [1, 2], "nothing": null, "s": "from file"})");
    EXPECT_TRUE(a->parse("attrs.json"));
    EXPECT_EQ(7, a->getInt("n"));
    EXPECT_STREQ("from file", a->getCString("s"));
    EXPECT_EQ(3, a->getInt("list", 3));
    std::filesystem::resize_file(dir.write("huge.json", "{}"), CCComAttribute::kMaxFileBytes + 1);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(a->parse("huge.json"));
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStdout().find("larger than"));
    dir.write("list.json", "[1]");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(a->parse("list.json"));
    EXPECT_EQ(1u, countOf(::testing::internal::GetCapturedStdout(), "CCComAttribute"));

    // What a file may bring is bounded: values past the count are dropped
    // with one line, a text past its length is skipped.
    std::string crowded = "{\"long\": \"" + std::string(CCComAttribute::kMaxTextBytes + 1, 'x') + "\"";
    for (size_t i = 0; i < CCComAttribute::kMaxValues + 10; ++i) crowded += ", \"k" + std::to_string(i) + "\": 1";
    dir.write("crowded.json", crowded + "}");
    CCComAttribute* fresh = CCComAttribute::create();
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(fresh->parse("crowded.json"));
    EXPECT_EQ(1u, countOf(::testing::internal::GetCapturedStdout(), "CCComAttribute"));
    EXPECT_STREQ("none", fresh->getCString("long", "none"));
    EXPECT_EQ(1, fresh->getInt("k0"));
    EXPECT_EQ(1, fresh->getInt(("k" + std::to_string(CCComAttribute::kMaxValues - 1)).c_str()));
    EXPECT_EQ(-1, fresh->getInt(("k" + std::to_string(CCComAttribute::kMaxValues)).c_str(), -1));
}

TEST_F(SceneReaderTest, AnAudioComponentPlaysItsFileThroughTheEngine) {
    setenv("LUMIRA_AUDIO_OUTPUT", "null", 1);
    std::string log;
    ASSERT_NE(nullptr, read(studio_testing::writeScene(dir), &log)) << log;
    auto* hit = dynamic_cast<CCComAudio*>(SceneReader::sharedSceneReader()->getNodeByTag(10)->getComponent("hit"));
    ASSERT_NE(nullptr, hit);
    CocosDenshion::SimpleAudioEngine* audio = CocosDenshion::SimpleAudioEngine::sharedEngine();
    const unsigned int id = hit->playEffect();  // its own file, looping
    EXPECT_NE(0u, id);
    EXPECT_EQ(1u, audio->activeEffectCount());
    hit->stopEffect(id);
    EXPECT_EQ(0u, audio->activeEffectCount());
    hit->setBackgroundMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(0.25f, audio->getBackgroundMusicVolume());
    hit->playBackgroundMusic();
    EXPECT_TRUE(hit->isBackgroundMusicPlaying());
    EXPECT_EQ(dir / "hit.wav", audio->getBackgroundMusicPath());
    hit->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    CocosDenshion::SimpleAudioEngine::end();
}

// Counts its updates.
class CountingController : public CCComController {
public:
    void update(float delta) override {
        ++updates;
        last = delta;
        CCComController::update(delta);
    }
    int updates = 0;
    float last = 0;
};

TEST_F(SceneReaderTest, AControllerIsUpdatedWithItsOwner) {
    CCScene* scene = CCScene::create();
    CCDirector::sharedDirector()->runWithScene(scene);
    drawFrame();
    CCNode* owner = CCNode::create();
    scene->addChild(owner);
    auto* controller = new CountingController();
    controller->autorelease();
    controller->setName("brain");
    ASSERT_TRUE(owner->addComponent(controller));
    for (int i = 0; i < 3; ++i) drawFrame();
    EXPECT_EQ(3, controller->updates);
    EXPECT_FLOAT_EQ(kStep, controller->last);
    controller->setEnabled(false);
    drawFrame();
    EXPECT_EQ(3, controller->updates);
}

}  // namespace
