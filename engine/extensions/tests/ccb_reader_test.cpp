// CocosBuilder files our own writer makes, read back: the basic types, a tree
// of every standard class with its values and the owner's variables and
// callbacks, sequences run to their ends by the director's fixed step with
// the values at keyframes and between them worked from the easings, and
// broken files refused with one console line.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ccb/ccbi_stream.h"
#include "ccbi_writer.h"
#include "engine/CCFileUtils.h"
#include "engine/CCLabelBMFont.h"
#include "engine/CCLabelTTF.h"
#include "engine/CCMenu.h"
#include "engine/CCMenuItem.h"
#include "engine/CCParticleSystemQuad.h"
#include "engine/CCSprite.h"
#include "engine/CCString.h"
#include "engine/extensions/CCBAnimationManager.h"
#include "engine/extensions/CCBReader.h"
#include "engine/extensions/CCControlButton.h"
#include "engine/extensions/CCScrollView.h"
#include "engine/gui/CCScale9Sprite.h"
#include "gl_test_support.h"
#include "scroll_fixture.h"
#include "temp_dir.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using namespace ccbi_testing;

namespace {

TEST(CcbiStream, ReadsWhatTheWriterWrites) {
    const std::vector<int64_t> unsignedValues = {0, 1, 2, 3, 7, 8, 255, 256, 65535, 1u << 20, 2147483647};
    const std::vector<int32_t> signedValues = {0, -1, 1, -2, 2, -1000, 1000, -2147483647, 2147483647};
    const std::vector<float> floats = {0, 1, -1, 0.5f, 3, -7, 2.25f, -0.125f, 1e6f};
    CcbiWriter w;
    for (int64_t v : unsignedValues) w.uint(static_cast<uint32_t>(v));
    for (int32_t v : signedValues) w.sint(v);
    for (float f : floats) w.real(f);
    w.byte(200).boolean(true);
    const std::string body = w.finish().substr(4 + 1 + 1 + 1);  // magic, version, flag, an empty cache
    cocos2d::extension::detail::CcbiStream in(reinterpret_cast<const unsigned char*>(body.data()), body.size());
    for (int64_t v : unsignedValues) EXPECT_EQ(in.uint(), static_cast<uint32_t>(v));
    for (int32_t v : signedValues) EXPECT_EQ(in.sint(), v);
    for (float f : floats) EXPECT_EQ(in.real(), f);
    EXPECT_EQ(in.byte(), 200);
    EXPECT_TRUE(in.boolean());
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(in.remaining(), 0u);
    in.byte();
    EXPECT_FALSE(in.ok());

    // Thirty-three zero bits: wider than any integer of the format.
    const unsigned char wide[] = {0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff};
    cocos2d::extension::detail::CcbiStream tooWide(wide, sizeof wide);
    tooWide.uint();
    EXPECT_FALSE(tooWide.ok());
    const unsigned char badFloat[] = {6};
    cocos2d::extension::detail::CcbiStream noSuchForm(badFloat, 1);
    noSuchForm.real();
    EXPECT_FALSE(noSuchForm.ok());
}

class Owner : public CCLayer, public CCBMemberVariableAssigner, public CCBSelectorResolver {
public:
    bool onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) override {
        EXPECT_EQ(target, this);
        vars.emplace_back(name, node);
        return true;
    }
    SEL_MenuHandler onResolveCCBCCMenuItemSelector(CCObject*, const char* name) override {
        return std::string(name) == "onTap" ? menu_selector(Owner::onTap) : nullptr;
    }
    SEL_CCControlHandler onResolveCCBCCControlSelector(CCObject*, const char* name) override {
        return std::string(name) == "onPress" ? cccontrol_selector(Owner::onPress) : nullptr;
    }
    void onTap(CCObject*) { calls.push_back("tap"); }
    void onPress(CCObject*, CCControlEvent event) { calls.push_back("press " + std::to_string(event)); }
    void onHalf() { calls.push_back("half"); }

    std::vector<std::pair<std::string, CCNode*>> vars;
    std::vector<std::string> calls;
};

class Completion : public CCBAnimationManagerDelegate {
public:
    void completedAnimationSequenceNamed(const char* name) override { names.push_back(name); }
    std::vector<std::string> names;
};

class CcbReader : public scroll_testing::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path() + "/");
        std::vector<unsigned char> red;
        for (int i = 0; i < 8 * 8; ++i) red.insert(red.end(), {255, 0, 0, 255});
        ASSERT_TRUE(engine_testing::writePng(dir / "red.png", 8, 8, red));
        dir.write("t.fnt",
                  "info face=\"t\" size=8\ncommon lineHeight=8 base=6 scaleW=8 scaleH=8 pages=1\n"
                  "page id=0 file=\"red.png\"\nchars count=1\n"
                  "char id=65 x=0 y=0 width=4 height=6 xoffset=0 yoffset=0 xadvance=5 page=0\n");
        dir.write("inner.ccbi", innerDocument());
        owner = new Owner();
        owner->init();
        reader = new CCBReader(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
    }
    void TearDown() override {
        reader->release();
        owner->release();
        CCLabelBMFont::purgeCachedData();
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath("");
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        SceneFixture::TearDown();
    }

    // A sprite with a child, assigned to the owner as "inner".
    static std::string innerDocument() {
        CcbiWriter w;
        w.uint(0).sint(-1);
        w.node("CCSprite", 2, 0, 2, "inner");
        w.prop(kCcbiSpriteFrame, "displayFrame").cstring("").cstring("red.png");
        w.prop(kCcbiPosition, "position").real(1).real(2).uint(0);
        w.uint(1);
        w.node("CCNode", 1).prop(kCcbiInteger, "tag").sint(3).uint(0);
        return w.finish();
    }

    // A 200 x 100 layer with one child of each standard class.
    static std::string treeDocument() {
        CcbiWriter w;
        w.uint(0).sint(-1);
        w.node("CCLayer", 1).prop(kCcbiSize, "contentSize").real(200).real(100).uint(0);
        w.uint(11);
        w.node("CCLayerColor", 4, 0, 2, "colour");
        w.prop(kCcbiPosition, "position").real(50).real(50).uint(4);
        w.prop(kCcbiSize, "contentSize").real(50).real(50).uint(1);
        w.prop(kCcbiColor3, "color").byte(10).byte(20).byte(30);
        w.prop(kCcbiByte, "opacity").byte(128);
        w.uint(0);
        w.node("CCLayerGradient", 5);
        w.prop(kCcbiColor3, "startColor").byte(255).byte(0).byte(0);
        w.prop(kCcbiColor3, "endColor").byte(0).byte(0).byte(255);
        w.prop(kCcbiByte, "startOpacity").byte(200);
        w.prop(kCcbiByte, "endOpacity").byte(100);
        w.prop(kCcbiPoint, "vector").real(0).real(-1);
        w.uint(0);
        w.node("CCSprite", 6, 0, 1, "sprite");
        w.prop(kCcbiSpriteFrame, "displayFrame").cstring("").cstring("red.png");
        w.prop(kCcbiPosition, "position").real(10).real(20).uint(2);
        w.prop(kCcbiScaleLock, "scale").real(2).real(3).uint(0);
        w.prop(kCcbiDegrees, "rotation").real(45);
        w.prop(kCcbiFlip, "flip").boolean(true).boolean(false);
        w.prop(kCcbiInteger, "tag").sint(7);
        w.uint(0);
        w.node("CCLabelTTF", 3);
        w.prop(kCcbiText, "string").cstring("Hi");
        w.prop(kCcbiFontTTF, "fontName").cstring("Helvetica");
        w.prop(kCcbiFloatScale, "fontSize").real(20).uint(0);
        w.uint(0);
        w.node("CCLabelBMFont", 2);
        w.prop(kCcbiFntFile, "fntFile").cstring("t.fnt");
        w.prop(kCcbiText, "string").cstring("AA");
        w.uint(0);
        w.node("CCMenu", 0).uint(1);
        w.node("CCMenuItemImage", 3, 0, 2, "item");
        w.prop(kCcbiSpriteFrame, "normalSpriteFrame").cstring("").cstring("red.png");
        w.prop(kCcbiSpriteFrame, "selectedSpriteFrame").cstring("").cstring("red.png");
        w.prop(kCcbiBlock, "block").cstring("onTap").uint(2);
        w.uint(0);
        w.node("CCControlButton", 3, 0, 2, "button");
        w.prop(kCcbiBlockCCControl, "ccControl").cstring("onPress").uint(2).uint(CCControlEventTouchUpInside);
        w.prop(kCcbiString, "title|1").cstring("Go");
        w.prop(kCcbiSize, "preferedSize").real(80).real(30).uint(0);
        w.uint(0);
        w.node("CCScale9Sprite", 3);
        w.prop(kCcbiSpriteFrame, "spriteFrame").cstring("").cstring("red.png");
        w.prop(kCcbiSize, "preferedSize").real(40).real(30).uint(0);
        w.prop(kCcbiFloat, "insetLeft").real(2);
        w.uint(0);
        w.node("CCScrollView", 4);
        w.prop(kCcbiCCBFile, "container").cstring("inner.ccbi");
        w.prop(kCcbiIntegerLabeled, "direction").sint(1);
        w.prop(kCcbiSize, "contentSize").real(100).real(80).uint(0);
        w.prop(kCcbiCheck, "clipsToBounds").boolean(false);
        w.uint(0);
        w.node("CCParticleSystemQuad", 4);
        w.prop(kCcbiIntegerLabeled, "emitterMode").sint(0);
        w.prop(kCcbiInteger, "totalParticles").sint(50);
        w.prop(kCcbiFloatVar, "life").real(2).real(0.5f);
        w.prop(kCcbiColor4FVar, "startColor").real(1).real(0.5f).real(0).real(1).real(0).real(0).real(0).real(0);
        w.uint(0);
        w.node("CCBFile", 3);
        w.prop(kCcbiCCBFile, "ccbFile").cstring("inner.ccbi");
        w.prop(kCcbiPosition, "position").real(30).real(40).uint(0);
        w.prop(kCcbiInteger, "tag").sint(9);
        w.uint(0);
        return w.finish();
    }

    CCNode* read(const std::string& name) {
        CCNode* node = reader->readNodeGraphFromFile(name.c_str(), owner, CCSize(200, 200));
        if (node) scene->addChild(node);
        return node;
    }

    lumira_testing::TempDir dir;
    Owner* owner = nullptr;
    CCBReader* reader = nullptr;
};

template <class T>
T* childAt(CCNode* node, unsigned i) {
    return dynamic_cast<T*>(static_cast<CCNode*>(node->getChildren()->objectAtIndex(i)));
}

std::vector<std::string> strings(CCArray* array) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < array->count(); ++i)
        out.push_back(static_cast<CCString*>(array->objectAtIndex(i))->m_sString);
    return out;
}

TEST_F(CcbReader, ReadsEveryStandardClassWithItsValues) {
    dir.write("tree.ccbi", treeDocument());
    CCNode* root = read("tree.ccbi");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(dynamic_cast<CCLayer*>(root), nullptr);
    EXPECT_EQ(root->getContentSize(), CCSize(200, 100));
    ASSERT_EQ(root->getChildrenCount(), 11u);

    auto* colour = childAt<CCLayerColor>(root, 0);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->getPosition(), CCPoint(100, 50));  // 50 % of 200 x 100
    EXPECT_EQ(colour->getContentSize(), CCSize(100, 50));
    EXPECT_EQ(colour->getColor().g, 20);
    EXPECT_EQ(colour->getOpacity(), 128);

    auto* gradient = childAt<CCLayerGradient>(root, 1);
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->getStartColor().r, 255);
    EXPECT_EQ(gradient->getEndColor().b, 255);
    EXPECT_EQ(gradient->getStartOpacity(), 200);
    EXPECT_EQ(gradient->getEndOpacity(), 100);
    EXPECT_EQ(gradient->getVector(), CCPoint(0, -1));

    auto* sprite = childAt<CCSprite>(root, 2);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getPosition(), CCPoint(190, 80));  // from the top right
    EXPECT_EQ(sprite->getContentSize(), CCSize(8, 8));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 3);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 45);
    EXPECT_TRUE(sprite->isFlipX());
    EXPECT_FALSE(sprite->isFlipY());
    EXPECT_EQ(sprite->getTag(), 7);

    auto* ttf = childAt<CCLabelTTF>(root, 3);
    ASSERT_NE(ttf, nullptr);
    EXPECT_STREQ(ttf->getString(), "Hi");
    EXPECT_STREQ(ttf->getFontName(), "Helvetica");
    EXPECT_FLOAT_EQ(ttf->getFontSize(), 20);
    auto* bmfont = childAt<CCLabelBMFont>(root, 4);
    ASSERT_NE(bmfont, nullptr);
    EXPECT_STREQ(bmfont->getString(), "AA");
    EXPECT_EQ(bmfont->getContentSize().width, 10);  // two advances of 5

    auto* menu = childAt<CCMenu>(root, 5);
    ASSERT_NE(menu, nullptr);
    auto* item = childAt<CCMenuItemImage>(menu, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), CCSize(8, 8));

    auto* button = childAt<CCControlButton>(root, 6);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTitleForState(CCControlStateNormal)->m_sString, "Go");
    EXPECT_EQ(button->getPreferredSize(), CCSize(80, 30));

    auto* nine = childAt<CCScale9Sprite>(root, 7);
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->getPreferredSize(), CCSize(40, 30));
    EXPECT_FLOAT_EQ(nine->getInsetLeft(), 2);

    auto* scroll = childAt<CCScrollView>(root, 8);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getViewSize(), CCSize(100, 80));
    EXPECT_EQ(scroll->getDirection(), kCCScrollViewDirectionVertical);
    ASSERT_NE(dynamic_cast<CCSprite*>(scroll->getContainer()), nullptr);

    auto* particles = childAt<CCParticleSystemQuad>(root, 9);
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getTotalParticles(), 50u);
    EXPECT_FLOAT_EQ(particles->getLife(), 2);
    EXPECT_FLOAT_EQ(particles->getLifeVar(), 0.5f);
    EXPECT_FLOAT_EQ(particles->getStartColor().g, 0.5f);

    // The nested file's root in its placeholder's place, with its position and tag.
    auto* nested = childAt<CCSprite>(root, 10);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->getPosition(), CCPoint(30, 40));
    EXPECT_EQ(nested->getTag(), 9);
    ASSERT_EQ(nested->getChildrenCount(), 1u);
    EXPECT_EQ(childAt<CCNode>(nested, 0)->getTag(), 3);

    // The owner's variables, the nested files' included, and its callbacks.
    std::vector<std::string> names;
    for (const auto& [name, node] : owner->vars) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"colour", "item", "button", "inner", "inner"}));
    EXPECT_EQ(owner->vars[0].second, colour);
    EXPECT_EQ(strings(reader->getOwnerOutletNames()), names);
    EXPECT_EQ(strings(reader->getOwnerCallbackNames()), (std::vector<std::string>{"onTap", "onPress"}));
    EXPECT_EQ(strings(reader->getAnimationManager()->getDocumentOutletNames()), std::vector<std::string>{"sprite"});
    item->activate();
    button->sendActionsForControlEvents(CCControlEventTouchUpInside);
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"tap", "press 32"}));
    // The root and the two nested roots, each with a manager of its own.
    EXPECT_EQ(reader->getAnimationManagersForNodes()->count(), 3u);
    EXPECT_EQ(root->getUserObject(), reader->getAnimationManager());
}

// "Move" (1 s, chained to "Back") moves, turns, fades and hides a sprite and
// calls "onHalf" at 0.5 s; "Back" (0.5 s) brings it back, easing out.
std::string animatedDocument() {
    CcbiWriter w;
    w.uint(2);
    w.sequence(1, "Move", 0, 1).uint(1).callbackKeyframe(0.5f, "onHalf", 1);
    w.uint(1).soundKeyframe(0.3f, "hit.wav", 1, 0, 1);
    w.sequence(0.5f, "Back", 1, -1).uint(0).uint(0);
    w.sint(0);
    w.node("CCNode", 1).prop(kCcbiSize, "contentSize").real(200).real(200).uint(0);
    w.uint(1);
    w.nodeHead("CCSprite").uint(2);
    w.uint(0).uint(4);
    w.animated("position", kCcbiPosition, 2);
    w.keyframe(0, kCCBKeyframeEasingLinear).real(0).real(0);
    w.keyframe(1, kCCBKeyframeEasingLinear).real(100).real(40);
    w.animated("rotation", kCcbiDegrees, 2);
    w.keyframe(0, kCCBKeyframeEasingCubicIn, 2).real(0);
    w.keyframe(1, kCCBKeyframeEasingLinear).real(360);
    w.animated("opacity", kCcbiByte, 2);
    w.keyframe(0, kCCBKeyframeEasingLinear).byte(255);
    w.keyframe(0.5f, kCCBKeyframeEasingLinear).byte(0);
    w.animated("visible", kCcbiCheck, 2);
    w.keyframe(0, kCCBKeyframeEasingInstant).boolean(true);
    w.keyframe(0.75f, kCCBKeyframeEasingInstant).boolean(false);
    w.uint(1).uint(1);
    w.animated("position", kCcbiPosition, 2);
    w.keyframe(0, kCCBKeyframeEasingCubicOut, 2).real(100).real(40);
    w.keyframe(0.5f, kCCBKeyframeEasingLinear).real(0).real(0);
    w.uint(3).uint(0);
    w.prop(kCcbiSpriteFrame, "displayFrame").cstring("").cstring("red.png");
    w.prop(kCcbiPosition, "position").real(5).real(5).uint(0);
    w.prop(kCcbiByte, "opacity").byte(255);
    w.uint(0);
    return w.finish();
}

TEST_F(CcbReader, RunsSequencesToTheirEndsWithTheirEasings) {
    dir.write("anim.ccbi", animatedDocument());
    CCNode* root = read("anim.ccbi");
    ASSERT_NE(root, nullptr);
    CCBAnimationManager* manager = reader->getAnimationManager();
    Completion completion;
    manager->setDelegate(&completion);
    manager->setCallFuncForLuaCallbackNamed(CCCallFunc::create(owner, callfunc_selector(Owner::onHalf)), "1:onHalf");
    auto* sprite = childAt<CCSprite>(root, 0);
    ASSERT_NE(sprite, nullptr);
    ASSERT_STREQ(manager->getRunningSequenceName(), "Move");
    // The first keyframes hold from the start; the file's position waits for no one.
    EXPECT_EQ(sprite->getPosition(), CCPoint(0, 0));

    // An action's first step is at 0 s; each later one adds the fixed step.
    // The sound keyframe at 0.3 s plays its file (a missing one, said on the console).
    ::testing::internal::CaptureStdout();
    frame(1);
    frame(6);  // 0.2 s
    EXPECT_EQ(::testing::internal::GetCapturedStdout().find("hit.wav"), std::string::npos);
    EXPECT_NEAR(sprite->getOpacity(), 153, 1);  // 255 * (1 - 0.2 / 0.5)
    ::testing::internal::CaptureStdout();
    frame(9);  // 0.5 s
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("hit.wav"), std::string::npos);
    EXPECT_NEAR(sprite->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(sprite->getPositionY(), 20, 1e-3);
    EXPECT_NEAR(sprite->getRotation(), 90, 1e-3);  // 360 * 0.5^2
    EXPECT_EQ(sprite->getOpacity(), 0);
    EXPECT_TRUE(sprite->isVisible());
    frame(9);  // 0.8 s
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_EQ(owner->calls, std::vector<std::string>{"half"});
    EXPECT_NEAR(sprite->getRotation(), 360 * 0.64, 1e-2);

    // Past 1 s "Move" completes and "Back" follows.
    frame(8);
    EXPECT_EQ(completion.names, std::vector<std::string>{"Move"});
    EXPECT_EQ(manager->getLastCompletedSequenceName(), "Move");
    EXPECT_STREQ(manager->getRunningSequenceName(), "Back");
    frame(20);
    EXPECT_EQ(completion.names, (std::vector<std::string>{"Move", "Back"}));
    EXPECT_EQ(manager->getRunningSequenceName(), nullptr);
    EXPECT_NEAR(sprite->getPositionX(), 0, 1e-3);
    EXPECT_EQ(owner->calls, std::vector<std::string>{"half"});

    // "Back" alone: cubic out at rate 2 covers 0.5^(1/2) of the way by half time.
    manager->runAnimationsForSequenceNamed("Back");
    EXPECT_EQ(sprite->getPosition(), CCPoint(100, 40));
    // What "Back" does not animate goes back to the file's values.
    EXPECT_FLOAT_EQ(sprite->getRotation(), 0);
    EXPECT_EQ(sprite->getOpacity(), 255);
    frame(1);
    frame(10);  // 1/3 s of 1/2
    const float done = std::sqrt(2.0f / 3.0f);
    EXPECT_NEAR(sprite->getPositionX(), 100 * (1 - done), 1e-2);
    EXPECT_NEAR(sprite->getPositionY(), 40 * (1 - done), 1e-2);

    // A tween of 0.2 s from where the sprite is to "Move"'s first values:
    // half way there after 0.1 s, and "Move" after it.
    const CCPoint from = sprite->getPosition();
    manager->runAnimationsForSequenceNamedTweenDuration("Move", 0.2f);
    frame(1);
    frame(3);
    EXPECT_NEAR(sprite->getPositionX(), from.x / 2, 1e-2);
    EXPECT_NEAR(sprite->getPositionY(), from.y / 2, 1e-2);
    frame(18);  // 0.7 s: "Move" at 0.5 s
    EXPECT_NEAR(sprite->getPositionX(), 50, 1e-2);
    manager->setDelegate(nullptr);
}

TEST_F(CcbReader, RefusesBrokenFilesWithOneLine) {
    const std::string good = treeDocument();
    auto doc = [](const std::function<void(CcbiWriter&)>& body, unsigned version = 5) {
        CcbiWriter w(false, version);
        body(w);
        return w.finish();
    };
    auto nest = [](CcbiWriter& w, int depth) {
        w.uint(0).sint(-1);
        for (int i = 0; i < depth; ++i) w.node("CCNode", 0).uint(1);
        w.node("CCNode", 0).uint(0);
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"not a ccbi file", "hello, world"},
        {"an old version", doc([](CcbiWriter& w) { w.uint(0).sint(-1).node("CCNode", 0).uint(0); }, 4)},
        {"a string index past the cache", doc([](CcbiWriter& w) { w.uint(0).sint(-1).uint(5); })},
        {"an unknown class", doc([](CcbiWriter& w) { w.uint(0).sint(-1).node("CCFoo", 0).uint(0); })},
        {"a billion sequences", doc([](CcbiWriter& w) { w.uint(1000000000); })},
        {"a billion children", doc([](CcbiWriter& w) { w.uint(0).sint(-1).node("CCNode", 0).uint(1000000000); })},
        {"an unknown property type", doc([](CcbiWriter& w) { w.uint(0).sint(-1).node("CCNode", 1).prop(40, "x"); })},
        {"children too deep", doc([&](CcbiWriter& w) { nest(w, 70); })},
        {"a file nesting itself", doc([](CcbiWriter& w) {
             w.uint(0).sint(-1).node("CCBFile", 1).prop(kCcbiCCBFile, "ccbFile").cstring("case.ccbi").uint(0);
         })},
        {"a missing nested file", doc([](CcbiWriter& w) {
             w.uint(0).sint(-1).node("CCBFile", 1).prop(kCcbiCCBFile, "ccbFile").cstring("none.ccbi").uint(0);
         })},
        {"keyframes out of order", doc([](CcbiWriter& w) {
             w.uint(0).sint(-1).nodeHead("CCNode").uint(1).uint(0).uint(1).animated("rotation", kCcbiDegrees, 2);
             w.keyframe(1, 1).real(0).keyframe(0.5f, 1).real(0).uint(0).uint(0).uint(0);
         })},
        {"a truncated tree", good.substr(0, good.size() - 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("case.ccbi", c.bytes);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(read("case.ccbi"), nullptr);
        const std::string out = ::testing::internal::GetCapturedStdout();
        size_t lines = 0;
        for (size_t at = out.find("CCBReader:"); at != std::string::npos; at = out.find("CCBReader:", at + 1)) ++lines;
        EXPECT_EQ(lines, 1u) << out;
    }
    // Every shorter prefix of a good file is refused without harm.
    dir.write("tree.ccbi", good);
    ASSERT_NE(read("tree.ccbi"), nullptr);
    ::testing::internal::CaptureStdout();
    for (size_t n = 0; n < good.size(); ++n) {
        EXPECT_EQ(reader->readNodeGraphFromData(reinterpret_cast<const unsigned char*>(good.data()), n, owner,
                                                CCSize(200, 200), "prefix"),
                  nullptr)
            << n;
    }
    ::testing::internal::GetCapturedStdout();
}

}  // namespace
