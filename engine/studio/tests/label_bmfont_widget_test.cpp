// The LabelBMFont widget and its reader: a layout the test writes names a
// bitmap font (AngelCode's text form, also written here) and a text; the
// widget takes its label's text, size and anchor, keeps its font when a new
// one cannot be read, clones, and a font given as a sprite frame is refused
// with one console line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCFileUtils.h"
#include "engine/CCLabelBMFont.h"
#include "engine/CCTextureCache.h"
#include "engine/gui/UIHelper.h"
#include "engine/gui/UILabelBMFont.h"
#include "engine/gui/UILayout.h"
#include "engine/studio/CCSGUIReader.h"
#include "gl_test_support.h"
#include "temp_dir.h"

using namespace cocos2d;
using namespace cocos2d::ui;
using namespace cocos2d::extension;

namespace {

// A: 4 x 6, advance 6; B: 4 x 6, advance 5; A then B kerned by -2: "AB" is
// 9 x 10 (the line height).
constexpr char kFont[] =
    "info face=\"Test\" size=8 bold=0 italic=0 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=10 base=8 scaleW=8 scaleH=8 pages=1 packed=0\n"
    "page id=0 file=\"glyphs.png\"\n"
    "chars count=2\n"
    "char id=65   x=0 y=0 width=4 height=6 xoffset=1 yoffset=2 xadvance=6 page=0 chnl=15\n"
    "char id=66   x=4 y=0 width=4 height=6 xoffset=0 yoffset=1 xadvance=5 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

constexpr char kLayout[] = R"({"version": "1.2.0.0", "designWidth": 64, "designHeight": 48,
  "widgetTree": {"classname": "Panel", "options": {"name": "root", "width": 64, "height": 48},
    "children": [
      {"classname": "LabelBMFont", "options": {"name": "score", "tag": 7, "x": 20, "y": 10, "ignoreSize": true,
        "anchorPointX": 0, "anchorPointY": 0.5, "text": "AB",
        "fileNameData": {"path": "font.fnt", "plistFile": "", "resourceType": 0}}},
      {"classname": "LabelBMFont", "options": {"name": "framed", "text": "A",
        "fileNameData": {"path": "font.png", "resourceType": 1}}},
      {"classname": "LabelBMFont", "options": {"name": "lost", "text": "BA",
        "fileNameData": {"path": "missing.fnt", "resourceType": 0}}}]}})";

class LabelBMFontWidgetTest : public engine_testing::HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        std::vector<unsigned char> rgba(8 * 8 * 4, 255);
        ASSERT_TRUE(engine_testing::writePng(dir / "glyphs.png", 8, 8, rgba));
        lumira_testing::writeFile(dir / "font.fnt", kFont);
        lumira_testing::writeFile(dir / "bm.json", kLayout);
    }
    void TearDown() override {
        GUIReader::purge();
        CCLabelBMFont::purgeCachedData();
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        HeadlessGLTest::TearDown();
    }

    lumira_testing::TempDir dir;
};

TEST_F(LabelBMFontWidgetTest, TheReaderGivesTheTextFontSizeAndAnchor) {
    ::testing::internal::CaptureStdout();
    Widget* root = GUIReader::shareReader()->widgetFromJsonFile("bm.json");
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(nullptr, root);
    auto* score = dynamic_cast<LabelBMFont*>(UIHelper::seekWidgetByName(root, "score"));
    ASSERT_NE(nullptr, score);
    EXPECT_EQ("LabelBMFont", score->getDescription());
    EXPECT_EQ(7, score->getTag());
    EXPECT_STREQ("AB", score->getStringValue());
    EXPECT_EQ(CCSize(9, 10), score->getContentSize());
    EXPECT_EQ(CCSize(9, 10), score->getSize());
    EXPECT_EQ(CCPoint(20, 10), score->getPosition());
    auto* label = dynamic_cast<CCLabelBMFont*>(score->getVirtualRenderer());
    ASSERT_NE(nullptr, label);
    EXPECT_STREQ("AB", label->getString());
    EXPECT_EQ(CCPoint(0, 0.5f), label->getAnchorPoint());

    // A font given as a frame is refused; a missing one leaves no font, the
    // text kept for a font set later.
    EXPECT_NE(std::string::npos, out.find("a LabelBMFont's font must be a file, not the frame font.png")) << out;
    auto* lost = dynamic_cast<LabelBMFont*>(UIHelper::seekWidgetByName(root, "lost"));
    ASSERT_NE(nullptr, lost);
    EXPECT_STREQ("BA", lost->getStringValue());
    EXPECT_EQ(CCSizeZero, lost->getContentSize());
    lost->setFntFile("font.fnt");
    EXPECT_STREQ("BA", static_cast<CCLabelBMFont*>(lost->getVirtualRenderer())->getString());
    EXPECT_EQ(10, lost->getContentSize().height);
}

TEST_F(LabelBMFontWidgetTest, TextFontAndClone) {
    LabelBMFont* widget = LabelBMFont::create();
    ASSERT_NE(nullptr, widget);
    widget->setText("A");
    EXPECT_STREQ("A", widget->getStringValue());
    widget->setFntFile("font.fnt");
    const CCSize one = widget->getContentSize();
    EXPECT_EQ(10, one.height);
    widget->setText("AB");
    EXPECT_EQ(CCSize(9, 10), widget->getContentSize());
    // A font that cannot be read leaves the one there.
    ::testing::internal::CaptureStdout();
    widget->setFntFile("missing.fnt");
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(CCSize(9, 10), widget->getContentSize());
    // Not ignoring its size, the label is stretched to the widget's.
    widget->ignoreContentAdaptWithSize(false);
    widget->setSize(CCSize(18, 5));
    EXPECT_FLOAT_EQ(2.0f, widget->getVirtualRenderer()->getScaleX());
    EXPECT_FLOAT_EQ(0.5f, widget->getVirtualRenderer()->getScaleY());
    widget->setAnchorPoint(CCPoint(1, 1));
    EXPECT_EQ(CCPoint(1, 1), widget->getVirtualRenderer()->getAnchorPoint());

    auto* copy = dynamic_cast<LabelBMFont*>(widget->clone());
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ("AB", copy->getStringValue());
    EXPECT_STREQ("AB", static_cast<CCLabelBMFont*>(copy->getVirtualRenderer())->getString());
    EXPECT_EQ(CCSize(9, 10), copy->getContentSize());
}

}  // namespace
