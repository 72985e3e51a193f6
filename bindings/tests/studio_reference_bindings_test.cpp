// The editors' remaining reference classes from Lua: the armature data, the
// display manager, the tween, the bone's parent, the animation's data and
// user object, a component's owner, the UI animation's per-frame check and
// the widgets' inner classes. Each row is a chunk and what it must give (its
// result, or "error: ..." when it must raise).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/CCFileUtils.h"
#include "engine/CCTextureCache.h"
#include "engine/studio/CCActionManagerEx.h"
#include "engine/studio/CCArmatureDataManager.h"
#include "gl_test_support.h"
#include "script_host.h"
#include "temp_dir.h"

using bindings_testing::ScriptHost;

namespace {

struct Case {
    const char* body;
    std::string expected;
};

class StudioReference : public engine_testing::HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        // An 8 x 8 character map of four 4 x 4 cells.
        std::vector<unsigned char> rgba(8 * 8 * 4, 255);
        ASSERT_TRUE(engine_testing::writePng(dir / "glyphs.png", 8, 8, rgba));
    }
    void TearDown() override {
        cocos2d::extension::CCArmatureDataManager::purge();
        cocos2d::CCTextureCache::sharedTextureCache()->removeAllTextures();
        HeadlessGLTest::TearDown();
    }

    // Runs every row; a row expecting "error: <text>" must raise an error
    // whose message holds the text.
    void check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            const std::string got = host.outcome(c.body);
            if (c.expected.rfind("error: ", 0) == 0) {
                EXPECT_EQ(0u, got.rfind("error: ", 0)) << c.body << "\n gave " << got;
                EXPECT_NE(std::string::npos, got.find(c.expected.substr(7))) << c.body << "\n gave " << got;
            } else {
                EXPECT_EQ(c.expected, got) << c.body;
            }
        }
    }

    lumira_testing::TempDir dir;
    ScriptHost host;
};

#define MANAGER "local m = CCArmatureDataManager:sharedArmatureDataManager() "
#define TWO_BONES "local a, b = CCBone:create('a'), CCBone:create('b') "

TEST_F(StudioReference, TheDataClassesReadWriteAndRefuseNil) {
    check({
        // Fields, the colour channels kept within a byte, z orders below 0.
        {"local d = CCBaseData:create() d.x = 3 d.zOrder = -2 d.a = 300 d.r = -5 d.skewY = 0.5"
         " return d.x .. ',' .. d.zOrder .. ',' .. d.a .. ',' .. d.r .. ',' .. d.scaleX .. ',' .. d.skewY",
         "3,-2,255,0,1,0.5"},
        {"local d = CCBaseData:create() d:setColor(ccc4(1, 2, 3, 4)) local c = d:getColor()"
         " return c.r .. c.g .. c.b .. c.a .. tostring(d.isUseColorInfo)",
         "1234false"},
        {"local f, t, d = CCBaseData:create(), CCBaseData:create(), CCBaseData:create()"
         " f.x = 1 t.x = 4 t.scaleY = 3 t.isUseColorInfo = true t.g = 55 d:subtract(f, t, false)"
         " return d.x .. ',' .. d.scaleY .. ',' .. d.g .. ',' .. tostring(d.isUseColorInfo)",
         "3,2,-200,true"},
        {"local f, d = CCBoneData:create(), CCBaseData:create() f.y = 7 f.tweenRotate = 1 d:copy(f)"
         " return d.y .. ',' .. d.tweenRotate",
         "7,1"},
        {"CCBaseData:create():copy(nil)", "error: "},
        {"CCBaseData:create():subtract(CCBaseData:create(), nil, true)", "error: "},
        // Display data: the armature display's type is its class's.
        {"return CCDisplayData:create().displayType .. ',' .. CCArmatureDisplayData:create().displayType"
         " .. ',' .. CCDisplayData:changeDisplayToTexture('hero/arm.png')",
         "3,1,hero/arm"},
        {"local d, e = CCDisplayData:create(), CCArmatureDisplayData:create() e.displayName = 'Inner' d:copy(e)"
         " return d.displayName .. ',' .. d.displayType",
         "Inner,1"},
        // Bone data: its displays by index (nil outside), its list a const view.
        {"local b = CCBoneData:create() b.name = 'arm' b.parentName = 'body'"
         " local a = CCArmatureDisplayData:create() a.displayName = 'Inner' b:addDisplayData(a)"
         " return b.name .. ',' .. b.parentName .. ',' .. b.displayDataList:count() .. ','"
         " .. b:getDisplayData(0).displayName .. ',' .. tostring(b:getDisplayData(1)) .. ','"
         " .. tostring(b:getDisplayData(-1)) .. ',' .. tostring(b:init())",
         "arm,body,1,Inner,nil,nil,true"},
        {"CCBoneData:create().displayDataList:addObject(CCNode:create())", "error: "},
        // The containers live inside their data: a script may not hold one
        // past it through a retain (and an autorelease).
        {"CCBoneData:create().displayDataList:retain()", "error: "},
        {"CCBoneData:create():addDisplayData(nil)", "error: "},
        {"CCBoneData:create():addDisplayData(CCNode:create())", "error: "},
        // Armature data: bones by name, the dictionary a const view.
        {"local ad, b = CCArmatureData:create(), CCBoneData:create() b.name = 'x' ad:addBoneData(b)"
         " local c = CCBoneData:create() c.name = 'x' ad:addBoneData(c) ad.dataVersion = 1.5 ad.name = 'A'"
         " return ad.boneDataDic:count() .. ',' .. tostring(rawequal(ad:getBoneData('x'), c)) .. ','"
         " .. tostring(ad:getBoneData('y')) .. ',' .. ad.dataVersion .. ',' .. ad.name",
         "1,true,nil,1.5,A"},
        {"CCArmatureData:create().boneDataDic:removeAllObjects()", "error: "},
        // Animation data: movements by name and in order.
        {"local an, w, r = CCAnimationData:create(), CCMovementData:create(), CCMovementData:create()"
         " w.name = 'walk' r.name = 'run' an:addMovement(w) an:addMovement(r)"
         " local names = an.movementNames names[1] = 'changed'"
         " return an:getMovementCount() .. ',' .. table.concat(an.movementNames, '|') .. ','"
         " .. tostring(rawequal(an:getMovement('run'), r)) .. ',' .. an.movementDataDic:count() .. ','"
         " .. tostring(w.loop) .. ',' .. w.duration .. ',' .. w.scale",
         "2,walk|run,true,2,true,0,1"},
        {"local mv, bd = CCMovementData:create(), CCMovementBoneData:create() bd.name = 'arm'"
         " mv:addMovementBoneData(bd) return tostring(rawequal(mv:getMovementBoneData('arm'), bd)) .. ','"
         " .. tostring(mv:getMovementBoneData('leg')) .. ',' .. bd.delay .. ',' .. bd.duration",
         "true,nil,0,0"},
        {"CCAnimationData:create():addMovement(nil)", "error: "},
    });
}

// Data the manager holds is the manager's: an armature made from it by
// name, and a handle to it emptied once the manager lets it go.
TEST_F(StudioReference, DataHandedToTheManagerMakesArmaturesAndDiesWithIt) {
    check({
        {MANAGER
         "local ad = CCArmatureData:create() ad.name = 'Scripted'"
         " local body, arm = CCBoneData:create(), CCBoneData:create()"
         " body.name = 'body' arm.name = 'arm' arm.parentName = 'body'"
         " ad:addBoneData(body) ad:addBoneData(arm) m:addArmatureData('Scripted', ad)"
         " local an = CCAnimationData:create() an.name = 'Scripted' m:addAnimationData('Scripted', an, 'x.json')"
         " local a = CCArmature:create('Scripted')"
         " return a:getBone('arm'):getParentBone():getName() .. ','"
         " .. tostring(rawequal(m:getArmatureData('Scripted'), ad)) .. ','"
         " .. tostring(rawequal(a:getAnimation():getAnimationData(), an)) .. ','"
         " .. tostring(rawequal(a:getBone('arm'):getBoneData(), arm))",
         "body,true,true,true"},
        // An armature showing itself nests 8 deep, and a display added at
        // the bottom later nests no deeper.
        {MANAGER
         "local ad, b, d = CCArmatureData:create(), CCBoneData:create(), CCArmatureDisplayData:create()"
         " ad.name = 'Self' b.name = 'b' d.displayName = 'Self' b:addDisplayData(d) ad:addBoneData(b)"
         " m:addArmatureData('Self', ad) local a, depth = CCArmature:create('Self'), 0"
         " while a:getBone('b'):getChildArmature() do a = a:getBone('b'):getChildArmature() depth = depth + 1 end"
         " local bottom = a:getBone('b') bottom:addDisplay(d, -1) bottom:changeDisplayWithIndex(1, true)"
         " return depth .. ',' .. tostring(bottom:getChildArmature()) .. ','"
         " .. bottom:getDisplayManager():getDecorativeDisplayList():count()",
         "8,nil,2"},
        {MANAGER "m:addArmatureData(nil, CCArmatureData:create())", "error: "},
        {MANAGER "m:addArmatureData('x', nil)", "error: "},
        {MANAGER "return tostring(m:getArmatureData('none')) .. tostring(m:getAnimationData('none'))", "nilnil"},
    });
    ASSERT_EQ("", host.run(MANAGER "kept = CCArmatureData:create() m:addArmatureData('Kept', kept)"));
    host.endFrame();
    EXPECT_EQ("false", host.eval("tolua.isnull(kept)"));
    ASSERT_EQ("", host.run(MANAGER "m:removeArmatureData('Kept')"));
    EXPECT_EQ("true", host.eval("tolua.isnull(kept)"));
    EXPECT_EQ("error: ", host.outcome("return kept.name").substr(0, 7));
}

TEST_F(StudioReference, TheDisplayManagerChecksItsDisplaysAndStaysWithItsBone) {
    check({
        {"local b = CCBone:create('b') local m = b:getDisplayManager()"
         " m:addDisplay(CCNode:create(), -1) m:addDisplay(CCNode:create(), 5) m:changeDisplayWithIndex(1, true)"
         " return m:getDecorativeDisplayList():count() .. ',' .. m:getCurrentDisplayIndex() .. ','"
         " .. tostring(rawequal(m:getDisplayRenderNode(), m:getDecorativeDisplayByIndex(1):getDisplay())) .. ','"
         " .. tostring(rawequal(b:getDisplayRenderNode(), m:getDisplayRenderNode())) .. ','"
         " .. m:getDisplayRenderNodeType() .. ',' .. tostring(m:getDecorativeDisplayByIndex(2)) .. ','"
         " .. tostring(m:getDecorativeDisplayByIndex(-1))",
         "2,1,true,true,3,nil,nil"},
        // Indices without a display change nothing, or show none.
        {"local m = CCBone:create('b'):getDisplayManager() m:addDisplay(CCNode:create(), -1)"
         " m:changeDisplayByIndex(0, false) m:removeDisplay(7) m:removeDisplay(-3) local n = m:getCurrentDisplayIndex()"
         " m:changeDisplayByName('none', true) m:changeDisplayByIndex(9, false)"
         " return n .. ',' .. m:getCurrentDisplayIndex() .. ',' .. m:getDecorativeDisplayList():count()",
         "0,-1,1"},
        {"CCBone:create('b'):getDisplayManager():addDisplay(CCNode:create(), -2)", "error: addDisplay: index"},
        {"CCBone:create('b'):getDisplayManager():addDisplay(CCNode:create(), 1e9)", "error: addDisplay: index"},
        {"CCBone:create('b'):getDisplayManager():addDisplay(CCDisplayData:create(), 0 / 0)",
         "error: addDisplay: index"},
        {"CCBone:create('b'):getDisplayManager():addDisplay(nil, 0)", "error: "},
        {"local b = CCBone:create('b') b:getDisplayManager():addDisplay(b, 0)", "error: addDisplay: the node"},
        // Display data: an armature display names its armature.
        {"local d = CCArmatureDisplayData:create() d.displayName = 'Nobody'"
         " local m = CCBone:create('b'):getDisplayManager() m:addDisplay(d, -1) m:changeDisplayByName('Nobody', true)"
         " return m:getCurrentDisplayIndex() .. ',' .. m:getDisplayRenderNodeType() .. ','"
         " .. m:getCurrentDecorativeDisplay():getDisplayData().displayName",
         "0,1,Nobody"},
        // Only the manager's own displays are shown through it.
        {TWO_BONES
         "local m1, m2 = a:getDisplayManager(), b:getDisplayManager()"
         " m1:addDisplay(CCNode:create(), -1) m1:addDisplay(CCNode:create(), -1) m2:addDisplay(CCNode:create(), -1)"
         " m1:setCurrentDecorativeDisplay(m1:getDecorativeDisplayByIndex(1)) local shown = m1:getCurrentDisplayIndex()"
         " local ok = pcall(function() m1:setCurrentDecorativeDisplay(m2:getDecorativeDisplayByIndex(0)) end)"
         " local kept = m1:getCurrentDisplayIndex() m1:setCurrentDecorativeDisplay(nil)"
         " return shown .. ',' .. tostring(ok) .. ',' .. kept .. ',' .. m1:getCurrentDisplayIndex()",
         "1,false,1,-1"},
        {TWO_BONES "local m = a:getDisplayManager() return tostring(m:init(a))", "true"},
        {TWO_BONES "a:getDisplayManager():init(b)", "error: init: a display manager serves only"},
        {"local bd = CCBoneData:create() bd:addDisplayData(CCDisplayData:create()) "
         "bd:addDisplayData(CCDisplayData:create())"
         " local m = CCBone:create('b'):getDisplayManager() m:initDisplayList(bd) local n = "
         "m:getDecorativeDisplayList():count()"
         " m:setVisible(false) m:initDisplayList(nil)"
         " return n .. ',' .. m:getDecorativeDisplayList():count() .. ',' .. tostring(m:isVisible())",
         "2,0,false"},
        {"CCBone:create('b'):getDisplayManager():getDecorativeDisplayList():addObject(CCNode:create())", "error: "},
        // The skins a list held stop pointing at the bone when it is made again.
        {"local b, s = CCBone:create('b'), CCSkin:create() b:addDisplay(s, 0) local before = rawequal(s:getBone(), b)"
         " b:getDisplayManager():initDisplayList(nil) return tostring(before) .. ',' .. tostring(s:getBone())",
         "true,nil"},
        // The bone's data makes its displays again.
        {"local bd = CCBoneData:create() bd.name = 'd' bd:addDisplayData(CCDisplayData:create())"
         " local b = CCBone:create('b') b:setBoneData(bd)"
         " return b:getDisplayManager():getDecorativeDisplayList():count() .. tostring(rawequal(b:getBoneData(), bd))",
         "1true"},
        {"CCBone:create('b'):setBoneData(nil)", "error: setBoneData"},
        {"local b = CCBone:create('b') b:addDisplay(CCArmatureDisplayData:create(), -1)"
         " return b:getDisplayManager():getDecorativeDisplayList():count()",
         "1"},
    });
    // A manager kept past its bone refuses every call.
    ASSERT_EQ("", host.run("keptManager = CCBone:create('gone'):getDisplayManager() keptManager:retain()"));
    host.endFrame();
    EXPECT_EQ("error: ", host.outcome("keptManager:changeDisplayWithIndex(0, true)").substr(0, 7));
    EXPECT_NE(std::string::npos, host.outcome("keptManager:getDisplayRenderNode()").find("bone is gone"));
    EXPECT_EQ("", host.run("keptManager:release()"));
}

TEST_F(StudioReference, TheTweenStaysWithItsBoneAndItsAnimation) {
    check({
        {"local b = CCBone:create('b') local t = b:getTween()"
         " return tostring(rawequal(t, b:getTween())) .. ',' .. tostring(t:getAnimation()) .. ','"
         " .. tostring(t:init(b)) .. ',' .. tostring(pcall(function() t:init(CCBone:create('c')) end))",
         "true,nil,true,false"},
        // A tween made for a bone holds it, and may take another.
        {"local b, c = CCBone:create('b'), CCBone:create('c') local t = CCTween:create(b) local held = b:retainCount()"
         " t:init(c) return held .. ',' .. b:retainCount() .. ',' .. c:retainCount()",
         "2,1,2"},
        {"CCTween:create(nil)", "error: create"},
        {"local t = CCBone:create('b'):getTween() t:play(nil, 0, 10, 0, 0) t:gotoAndPause(3) t:gotoAndPlay(-4)"
         " return tostring(t:isPlaying())",
         "false"},
        {"local t = CCBone:create('b'):getTween() t:setAnimation(CCArmature:create():getAnimation())",
         "error: setAnimation: a tween reports only"},
        {"local t = CCBone:create('b'):getTween() t:setAnimation(nil) return tostring(t:getAnimation())", "nil"},
    });
}

TEST_F(StudioReference, ABoneTakesAParentOnlyWithoutACycle) {
    check({
        {TWO_BONES "b:setParentBone(a) local under = rawequal(b:getParentBone(), a)"
                   " local ok = pcall(function() a:setParentBone(b) end) b:setParentBone(nil)"
                   " return tostring(under) .. ',' .. tostring(ok) .. ',' .. tostring(b:getParentBone()) .. ','"
                   " .. tostring(a:getParentBone())",
         "true,false,nil,nil"},
        {TWO_BONES "a:setParentBone(a)", "error: setParentBone: a bone cannot go under itself"},
        // Another parent takes the bone from the first.
        {"local a, b, c = CCBone:create('a'), CCBone:create('b'), CCBone:create('c') c:setParentBone(a)"
         " c:setParentBone(b) a:removeChildBone(c, false) return c:getParentBone():getName()",
         "b"},
        // Within an armature the armature's top bones follow.
        {"local x = CCArmature:create() x:addBone(CCBone:create('p'), '') x:addBone(CCBone:create('q'), '')"
         " x:getBone('q'):setParentBone(x:getBone('p')) local under = x:getBone('q'):getParentBone():getName()"
         " x:getBone('q'):setParentBone(nil) return under .. ',' .. tostring(x:getBone('q'):getParentBone())",
         "p,nil"},
        {"local x, y = CCArmature:create(), CCArmature:create() x:addBone(CCBone:create('p'), '')"
         " y:addBone(CCBone:create('q'), '') y:getBone('q'):setParentBone(x:getBone('p'))",
         "error: setParentBone: the parent bone belongs to another armature"},
        {"local x, y = CCArmature:create(), CCArmature:create() x:addBone(CCBone:create('p'), '')"
         " y:addBone(CCBone:create('q'), '') x:getBone('p'):addChildBone(y:getBone('q'))",
         "error: addChildBone: the parent bone belongs to another armature"},
        {"local x = CCArmature:create() x:addBone(CCBone:create('p'), '') x:addBone(CCBone:create('q'), '')"
         " x:getBone('p'):addChildBone(x:getBone('q')) return x:getBone('q'):getParentBone():getName()",
         "p"},
    });
}

TEST_F(StudioReference, TheAnimationKeepsItsUserObject) {
    check({
        {"local an, o = CCArmature:create():getAnimation(), CCNode:create() an:setUserObject(o)"
         " local kept = o:retainCount() an:setUserObject(nil)"
         " return tostring(kept) .. ',' .. o:retainCount() .. ',' .. tostring(an:getUserObject()) .. ','"
         " .. tolua.type(an:getAnimationData())",
         "2,1,nil,CCAnimationData"},
    });
}

// The owner always holds the component it names.
TEST_F(StudioReference, AComponentMovesBetweenOwners) {
    check({
        {"local n1, n2, c = CCNode:create(), CCNode:create(), CCComponent:create() c:setName('c')"
         " c:setOwner(n1) local first = rawequal(n1:getComponent('c'), c) c:setOwner(n2)"
         " local moved = tostring(n1:getComponent('c')) .. ',' .. tostring(rawequal(n2:getComponent('c'), c))"
         " .. ',' .. tostring(rawequal(c:getOwner(), n2)) c:setOwner(nil)"
         " return tostring(first) .. ',' .. moved .. ',' .. tostring(c:getOwner()) .. ',' .. "
         "tostring(n2:getComponent('c'))",
         "true,nil,true,true,nil,nil"},
        {"local n, c1, c2 = CCNode:create(), CCComponent:create(), CCComponent:create() c1:setName('x') c2:setName('x')"
         " n:addComponent(c1) local ok = pcall(function() c2:setOwner(n) end)"
         " return tostring(ok) .. ',' .. tostring(c2:getOwner()) .. ',' .. tostring(rawequal(n:getComponent('x'), c1))",
         "false,nil,true"},
        {"local n, c = CCNode:create(), CCComponent:create() c:setOwner(n) c:setOwner(n)"
         " return tostring(rawequal(n:getComponent(''), c))",
         "true"},
    });
}

// The per-frame check of a UI animation does nothing unless it plays: a
// looping animation checked while stopped stays stopped.
TEST_F(StudioReference, TheUIAnimationsCheckRunsOnlyWhilePlaying) {
    rapidjson::Document doc;
    doc.Parse(R"({"actionlist": [{"name": "spin", "loop": true, "unittime": 0.1, "actionnodelist": [
      {"ActionTag": 3, "actionframelist": [{"frameid": 0, "rotation": 45}, {"frameid": 2, "rotation": 90}]}]}]})");
    ASSERT_FALSE(doc.HasParseError());
    cocos2d::extension::ActionManager::shareManager()->initWithDictionary("ui/Spin.json", doc, nullptr);
    check({
        {"local a = ActionManager:shareManager():getActionByName('Spin.json', 'spin')"
         " a:simulationActionUpdate(0.1) a:simulationActionUpdate(5) return tostring(a:isPlaying())",
         "false"},
    });
    cocos2d::extension::ActionManager::purgeActionManager();
}

TEST_F(StudioReference, TheWidgetsInnerClassesAreTheirRenderers) {
    check({
        {"return type(UIScrollInterface)", "table"},
        {"local s = ScrollView:create() return tolua.type(s.__UIScrollInterface__)", "UIScrollInterface"},
        // The inner container lays its children out against the view.
        {"local s = ScrollView:create() s:setSize(CCSize(100, 50)) s:setInnerContainerSize(CCSize(100, 300))"
         " local c = s:getInnerContainer() local l = c:getLayoutSize()"
         " return tolua.type(c) .. ',' .. l.width .. ',' .. l.height .. ',' .. c:getSize().height",
         "ScrollInnerContainer,100,50,300"},
        {"local c = ScrollInnerContainer:create() c:setSize(CCSize(7, 9)) return c:getLayoutSize().height", "9"},
        // LabelAtlas draws through a UICCLabelAtlas.
        {"local l = LabelAtlas:create() l:setProperty('12', 'glyphs.png', 4, 4, '1') local r = l:getVirtualRenderer()"
         " return tolua.type(r) .. ',' .. r:getString() .. ',' .. tostring(r:setProperty('7', 'missing.png', 4, 4, 48))"
         " .. ',' .. r:getString()",
         "UICCLabelAtlas,12,false,12"},
        {"local r = UICCLabelAtlas:create() local a = tostring(r:setProperty('210', 'glyphs.png', 4, 4, 48))"
         " local w = r:getContentSize().width"
         " r:setProperty('1', CCTextureCache:sharedTextureCache():addImage('glyphs.png'), 4, 8, 48)"
         " return a .. ',' .. w .. ',' .. r:getContentSize().width .. 'x' .. r:getContentSize().height",
         "true,12,4x8"},
        // TextField types through a UICCTextField, within its limit.
        {"local f = TextField:create() local r = f:getVirtualRenderer() r:setMaxLengthEnabled(true) r:setMaxLength(3)"
         " r:insertText('abcdef', 99) r:insertText('xyz', -5)"
         " return tolua.type(r) .. ',' .. r:getString() .. ',' .. r:getCharCount() .. ',' .. "
         "tostring(r:getInsertText())"
         " .. ',' .. tostring(r:isMaxLengthEnabled()) .. ',' .. r:getMaxLength()",
         "UICCTextField,abc,3,true,true,3"},
        {"local r = UICCTextField:create('hint', 'Arial', 12) r:insertText('secret', 3) r:setPasswordStyleText('#')"
         " r:setPasswordEnabled(true) local shown = r:getString() r:deleteBackward()"
         " return shown .. ',' .. r:getString() .. ',' .. r:getPasswordStyleText() .. ',' .. "
         "tostring(r:isPasswordEnabled())",
         "sec,se,#,true"},
    });
    // The interface handle dies with its view.
    ASSERT_EQ("", host.run("iface = ScrollView:create().__UIScrollInterface__"));
    host.endFrame();
    EXPECT_EQ("true", host.eval("tolua.isnull(iface)"));
}

}  // namespace
