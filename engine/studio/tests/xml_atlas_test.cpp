// The XML export's texture atlas as sprite frames, from a small export and
// image the tests write: the frames' regions, turned and trimmed ones
// included, as the armature's skins show them and as drawn; the atlas given
// where the sprite sheet goes; images outside the export's folder and bad
// sub-textures refused with one line; and the asynchronous form.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/CCScene.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTextureCache.h"
#include "engine/studio/CCArmature.h"
#include "engine/studio/CCBone.h"
#include "engine/studio/CCSkin.h"
#include "studio_test_support.h"
#include "temp_dir.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using engine_testing::Pixel;
using lumira_testing::TempDir;
using lumira_testing::writeFile;

namespace {

CCArmatureDataManager* manager() { return CCArmatureDataManager::sharedArmatureDataManager(); }
CCSpriteFrameCache* frames() { return CCSpriteFrameCache::sharedSpriteFrameCache(); }

const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const Pixel kWhite{255, 255, 255, 255};
const Pixel kYellow{255, 255, 0, 255};
const Pixel kMagenta{255, 0, 255, 255};
const Pixel kBlack{0, 0, 0, 255};

// 16 x 8: "body" the red 8 x 8 square on the left; "trim" the green 4 x 4
// at (8, 0), trimmed from an 8 x 8 image 3 in from its left and 1 from its
// top; "turned" the 8 x 4 at (8, 4), an upright 4 x 8 (white, yellow over
// blue, magenta) turned a quarter clockwise, so its upright left column is
// the region's top row.
std::vector<unsigned char> atlasImage() {
    std::vector<unsigned char> rgba(16 * 8 * 4, 0);
    auto paint = [&](int x0, int y0, int x1, int y1, const Pixel& p) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                unsigned char* q = &rgba[(static_cast<size_t>(y) * 16 + static_cast<size_t>(x)) * 4];
                q[0] = static_cast<unsigned char>(p.r);
                q[1] = static_cast<unsigned char>(p.g);
                q[2] = static_cast<unsigned char>(p.b);
                q[3] = static_cast<unsigned char>(p.a);
            }
        }
    };
    paint(0, 0, 8, 8, kRed);
    paint(8, 0, 12, 4, kGreen);
    // The region's column c is the upright row 7 - c, its row r the upright
    // column r.
    paint(12, 4, 16, 6, kWhite);
    paint(12, 6, 16, 8, kYellow);
    paint(8, 4, 12, 6, kBlue);
    paint(8, 6, 12, 8, kMagenta);
    return rgba;
}

const char* kSubTextures = R"(
  <SubTexture name="body" x="0" y="0" width="8" height="8"/>
  <SubTexture name="trim" x="8" y="0" width="4" height="4" frameX="-3" frameY="-1" frameWidth="8" frameHeight="8"/>
  <SubTexture name="turned" x="8" y="4" width="8" height="4" rotated="true"/>)";

// Three bones 4 below the top at x 4, 20 and 40, each showing one frame. An
// atlas naming no image comes first: the sheet is the one naming its image.
std::string exportWith(const std::string& imagePath) {
    return R"(<skeleton name="X"><armatures><armature name="X">
  <b name="b1" x="4" y="4"><d name="body"/></b>
  <b name="b2" x="20" y="4"><d name="trim"/></b>
  <b name="b3" x="40" y="4"><d name="turned"/></b>
</armature></armatures><TextureAtlas name="sizes"><SubTexture name="body" x="9" y="9" width="1" height="1"/>
</TextureAtlas><TextureAtlas name="X" imagePath=")" +
           imagePath + "\">" + kSubTextures + "</TextureAtlas></skeleton>";
}

class Progress : public CCObject {
public:
    void onProgress(float progress) { values.push_back(progress); }
    std::vector<float> values;
};

class XmlAtlasTest : public studio_testing::StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(bundle.path());
        writeFile(bundle / "x/x.xml", exportWith("atlas.png"));
        ASSERT_TRUE(engine_testing::writePng(bundle / "x/atlas.png", 16, 8, atlasImage()));
        // An export without an atlas, for the sheets given.
        writeFile(bundle / "s.xml", R"(<skeleton><armatures><armature name="S"><b name="b"><d name="body"/></b>
</armature></armatures></skeleton>)");
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        drawFrame();
    }
    std::string captured(const std::function<void()>& body) {
        ::testing::internal::CaptureStdout();
        body();
        return ::testing::internal::GetCapturedStdout();
    }
    // Each frame's region, turn, offset and untrimmed size.
    void expectFrames() {
        const struct {
            const char* name;
            CCRect rect;
            bool rotated;
            CCPoint offset;
            CCSize original;
        } cases[] = {
            {"body", CCRect(0, 0, 8, 8), false, CCPoint(0, 0), CCSize(8, 8)},
            // The 4 x 4 centre 3 + 2 from the left against 4: 1 right; 1 + 2
            // from the top against 4: 1 up.
            {"trim", CCRect(8, 0, 4, 4), false, CCPoint(1, 1), CCSize(8, 8)},
            {"turned", CCRect(8, 4, 4, 8), true, CCPoint(0, 0), CCSize(4, 8)},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            CCSpriteFrame* frame = frames()->spriteFrameByName(c.name);
            ASSERT_NE(nullptr, frame);
            EXPECT_TRUE(frame->getRect().equals(c.rect));
            EXPECT_EQ(c.rotated, frame->isRotated());
            EXPECT_TRUE(frame->getOffset().equals(c.offset));
            EXPECT_TRUE(frame->getOriginalSize().equals(c.original));
        }
    }
    TempDir bundle;
    CCScene* scene = nullptr;
};

TEST_F(XmlAtlasTest, AOneArgumentExportDrawsFromItsAtlas) {
    EXPECT_EQ("", captured([] { manager()->addArmatureFileInfo("x/x.xml"); }));
    expectFrames();
    CCArmature* armature = CCArmature::create("X");
    ASSERT_NE(nullptr, armature);
    // The export's y grows downward from the armature's origin.
    armature->setPosition(CCPoint(0, kHeight));
    scene->addChild(armature);
    const struct {
        const char* bone;
        const char* frame;
    } skins[] = {{"b1", "body"}, {"b2", "trim"}, {"b3", "turned"}};
    for (const auto& s : skins) {
        SCOPED_TRACE(s.bone);
        auto* skin = dynamic_cast<CCSkin*>(armature->getBone(s.bone)->getDisplayRenderNode());
        ASSERT_NE(nullptr, skin);
        CCSpriteFrame* frame = frames()->spriteFrameByName(s.frame);
        EXPECT_TRUE(skin->getTextureRect().equals(frame->getRect()));
        EXPECT_EQ(frame->isRotated(), skin->isTextureRectRotated());
        EXPECT_EQ(frame->getTexture(), skin->getTexture());
    }
    drawFrame();
    // Each frame's top-left corner (untrimmed) at its bone: (4, 44), (20, 44)
    // and (40, 44) in GL pixels.
    const struct {
        int x, y;
        Pixel expected;
    } pixels[] = {
        {8, 40, kRed},      {3, 40, kBlack},    {8, 35, kBlack},
        // The green 4 x 4 from (23, 39) to (27, 43); the rest of its frame clear.
        {24, 42, kGreen},   {26, 39, kGreen},   {21, 41, kBlack},   {25, 37, kBlack},  {25, 43, kBlack},
        // Upright 4 x 8 from (40, 36): white, yellow over blue, magenta.
        {41, 42, kWhite},   {43, 42, kYellow},  {41, 37, kBlue},    {43, 37, kMagenta}, {45, 40, kBlack},
    };
    for (const auto& p : pixels) {
        EXPECT_TRUE(engine_testing::near(p.expected, at(p.x, p.y))) << "at " << p.x << ", " << p.y;
    }
    // Removing the export takes its frames.
    manager()->removeArmatureFileInfo("x/x.xml");
    EXPECT_EQ("cocos2d: CCSpriteFrameCache: Frame 'body' not found\n",
              captured([] { EXPECT_EQ(nullptr, frames()->spriteFrameByName("body")); }));
}

TEST_F(XmlAtlasTest, AnAtlasGivenWhereTheSheetGoes) {
    writeFile(bundle / "x/atlas.xml", std::string(R"(<TextureAtlas imagePath="atlas.png">)") + kSubTextures +
                                          "</TextureAtlas>");
    // Without an image the atlas's own, beside it; with one, that one.
    for (const char* image : {"", "x/atlas.png"}) {
        SCOPED_TRACE(image);
        EXPECT_EQ("", captured([&] { manager()->addArmatureFileInfo(image, "x/atlas.xml", "s.xml"); }));
        expectFrames();
        manager()->removeArmatureFileInfo("s.xml");
    }
}

TEST_F(XmlAtlasTest, ImagesOutsideTheFolderAndBadSubTexturesAreRefusedWithOneLine) {
    for (const char* image : {"../x/atlas.png", "a/../../x/atlas.png", "/x/atlas.png", "..\\x\\atlas.png"}) {
        SCOPED_TRACE(image);
        writeFile(bundle / "c/c.xml", exportWith(image));
        EXPECT_EQ("armature export c/c.xml: texture atlas image \"" + std::string(image) +
                      "\" is outside the export's folder, refused\n",
                  captured([] { manager()->addArmatureFileInfo("c/c.xml"); }));
        EXPECT_NE(nullptr, manager()->getArmatureData("X"));
        manager()->removeArmatureFileInfo("c/c.xml");
    }
    writeFile(bundle / "c/c.xml", R"(<TextureAtlas imagePath="../x/atlas.png"><SubTexture name="body" x="0" y="0" width="8" height="8"/></TextureAtlas>)");
    EXPECT_EQ("armature sprite sheet c/c.xml: texture atlas image \"../x/atlas.png\" is outside the atlas's folder, refused\n",
              captured([] { manager()->addArmatureFileInfo("", "c/c.xml", "s.xml"); }));

    writeFile(bundle / "x/bad.xml", R"(<TextureAtlas imagePath="atlas.png">
  <SubTexture name="body" x="0" y="0" width="8" height="8"/>
  <SubTexture name="negative" x="-1" y="0" width="8" height="8"/>
  <SubTexture name="empty" x="0" y="0" width="0" height="8"/>
  <SubTexture name="nan" x="NaN" y="0" width="8" height="8"/>
  <SubTexture name="unplaced" width="8" height="8"/>
  <SubTexture name="outside the frame" x="8" y="0" width="4" height="4" frameX="-5" frameWidth="8" frameHeight="8"/>
  <SubTexture name="past" x="12" y="0" width="8" height="8"/>
  <SubTexture name="below" x="0" y="4" width="8" height="8"/>
  <SubTexture name="huge" x="0" y="0" width="1e30" height="8"/>
</TextureAtlas>)");
    EXPECT_EQ("armature sprite sheet x/bad.xml: sub-texture \"negative\" has bad values, skipped (and 7 more problems)\n",
              captured([] { manager()->addArmatureFileInfo("", "x/bad.xml", "s.xml"); }));
    EXPECT_NE(nullptr, frames()->spriteFrameByName("body"));
    for (const char* name : {"negative", "empty", "nan", "unplaced", "outside the frame", "past", "below", "huge"}) {
        SCOPED_TRACE(name);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(nullptr, frames()->spriteFrameByName(name));
        ::testing::internal::GetCapturedStdout();
    }
}

TEST_F(XmlAtlasTest, TheAsynchronousFormEndsWithTheFrames) {
    auto* progress = new Progress();
    manager()->addArmatureFileInfoAsync("x/x.xml", progress, schedule_selector(Progress::onProgress));
    for (int i = 0; i < 100 && (progress->values.empty() || progress->values.back() < 1); ++i) {
        manager()->waitForAsyncData(5000);
        CCTextureCache* textures = CCTextureCache::sharedTextureCache();
        if (textures->isLoadingAsync()) textures->waitForAsyncImage(5000);
        drawFrame();
    }
    // The export, then its image.
    EXPECT_EQ((std::vector<float>{0.5f, 1.0f}), progress->values);
    expectFrames();
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey("x/atlas.png"),
              frames()->spriteFrameByName("body")->getTexture());
    progress->release();
}

}  // namespace
