// The layout reader: small layouts in the editor's format give the expected
// widget tree and properties; registered classes get their custom
// properties; files that are no layout give null.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTextureCache.h"
#include "engine/gui/CCScale9Sprite.h"
#include "engine/gui/UIButton.h"
#include "engine/gui/UICheckBox.h"
#include "engine/gui/UIHelper.h"
#include "engine/gui/UIImageView.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UILabelAtlas.h"
#include "engine/gui/UILayout.h"
#include "engine/gui/UITextField.h"
#include "engine/CCLabelTTF.h"
#include "engine/gui/UILoadingBar.h"
#include "engine/gui/UISlider.h"
#include "engine/studio/CCSGUIReader.h"
#include "engine/studio/DictionaryHelper.h"
#include "gl_test_support.h"
#include "studio_test_support.h"
#include "temp_dir.h"
#include "xxtea_encrypt.h"

using namespace cocos2d;
using namespace cocos2d::ui;
using namespace cocos2d::extension;

namespace {

// Textures need a GL context: the reader runs with the headless view.
class GUIReaderTest : public engine_testing::HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(studio_testing::fixtureDir());
    }
    void TearDown() override {
        GUIReader::purge();
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        CCFileCrypto::sharedFileCrypto()->cleanupXXTEAKeyAndSign();
        HeadlessGLTest::TearDown();
    }

    template <class T>
    static T* find(Widget* root, const char* name) {
        return dynamic_cast<T*>(UIHelper::seekWidgetByName(root, name));
    }
};

TEST_F(GUIReaderTest, ALayoutGivesItsWidgetTreeAndProperties) {
    Widget* widget = GUIReader::shareReader()->widgetFromJsonFile("layouts/widgets.json");
    auto* root = dynamic_cast<Layout*>(widget);
    ASSERT_NE(nullptr, root);
    const std::string folder = GUIReader::shareReader()->getFilePath();
    EXPECT_EQ(studio_testing::fixtureDir() + "/layouts/", folder);
    EXPECT_EQ(CCSize(480, 320), GUIReader::shareReader()->getFileDesignSize("layouts/widgets.json"));

    EXPECT_STREQ("root", root->getName());
    EXPECT_EQ(1, root->getTag());
    EXPECT_EQ(100, root->getActionTag());
    EXPECT_EQ(CCSize(480, 320), root->getSize());
    EXPECT_EQ(CCPointZero, root->getAnchorPoint());
    EXPECT_TRUE(root->isClippingEnabled());
    EXPECT_EQ(LAYOUT_COLOR_SOLID, root->getBackGroundColorType());
    EXPECT_TRUE(ccc3BEqual(ccc3(10, 20, 30), root->getBackGroundColor()));
    EXPECT_EQ(200, root->getBackGroundColorOpacity());
    EXPECT_EQ(CCPoint(0, -0.5f), root->getBackGroundColorVector());
    EXPECT_FALSE(root->isTouchEnabled());

    // The unknown class is left out with its children; the button (z 3)
    // comes last.
    ASSERT_EQ(6u, root->getChildrenCount());
    EXPECT_EQ(nullptr, UIHelper::seekWidgetByName(root, "unknown"));
    EXPECT_EQ(nullptr, UIHelper::seekWidgetByName(root, "insideUnknown"));
    const char* order[] = {"framed", "check", "volume", "loading", "column", "ok"};
    for (unsigned i = 0; i < 6; ++i) {
        EXPECT_STREQ(order[i], static_cast<Widget*>(root->getChildren()->objectAtIndex(i))->getName());
    }

    Button* ok = find<Button>(root, "ok");
    ASSERT_NE(nullptr, ok);
    EXPECT_EQ(2, ok->getTag());
    EXPECT_EQ(101, ok->getActionTag());
    EXPECT_EQ(3, ok->getZOrder());
    EXPECT_EQ(CCSize(40, 20), ok->getSize()) << "ignores its size: the normal image's";
    EXPECT_EQ(CCPoint(100, 50), ok->getPosition());
    EXPECT_EQ(CCPoint(0.5f, 0.5f), ok->getAnchorPoint());
    EXPECT_TRUE(ok->isTouchEnabled());
    EXPECT_EQ(128, ok->getOpacity());
    EXPECT_TRUE(ccc3BEqual(ccc3(44, 255, 0), ok->getColor())) << "colour components keep their low 8 bits";
    EXPECT_TRUE(ok->isFlipX());
    EXPECT_FLOAT_EQ(2, ok->getScaleX());
    EXPECT_FLOAT_EQ(1, ok->getScaleY());
    EXPECT_FLOAT_EQ(30, ok->getRotation());
    EXPECT_EQ(CCSize(40, 20), ok->getVirtualRenderer()->getContentSize());

    ImageView* framed = find<ImageView>(root, "framed");
    ASSERT_NE(nullptr, framed);
    EXPECT_TRUE(framed->isScale9Enabled());
    EXPECT_EQ(CCSize(60, 30), framed->getSize());
    EXPECT_EQ(CCRect(2, 3, 4, 5), framed->getCapInsets());
    EXPECT_EQ(CCSize(10, 6), framed->getContentSize()) << "the sprite frame from the layout's sheet";
    auto* scale9 = dynamic_cast<CCScale9Sprite*>(framed->getVirtualRenderer());
    ASSERT_NE(nullptr, scale9);
    EXPECT_EQ(CCSize(60, 30), scale9->getPreferredSize());

    CheckBox* check = find<CheckBox>(root, "check");
    ASSERT_NE(nullptr, check);
    EXPECT_TRUE(check->getSelectedState());
    EXPECT_EQ(CCSize(16, 16), check->getSize());
    EXPECT_EQ(CCPoint(5, 6), check->getPosition());

    Slider* volume = find<Slider>(root, "volume");
    ASSERT_NE(nullptr, volume);
    EXPECT_EQ(40, volume->getPercent());
    EXPECT_EQ(CCSize(100, 10), volume->getSize());

    LoadingBar* loading = find<LoadingBar>(root, "loading");
    ASSERT_NE(nullptr, loading);
    EXPECT_EQ(LoadingBarTypeRight, loading->getDirection());
    EXPECT_EQ(75, loading->getPercent());
    EXPECT_EQ(CCSize(100, 10), loading->getSize());

    Layout* column = find<Layout>(root, "column");
    ASSERT_NE(nullptr, column);
    EXPECT_EQ(LAYOUT_RELATIVE, column->getLayoutType());
    EXPECT_EQ(LAYOUT_COLOR_NONE, column->getBackGroundColorType());
    EXPECT_EQ(CCSize(30, 20), column->getBackGroundImageTextureSize());
    auto* columnParameter =
        dynamic_cast<RelativeLayoutParameter*>(column->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE));
    ASSERT_NE(nullptr, columnParameter);
    EXPECT_EQ(RELATIVE_ALIGN_PARENT_RIGHT_BOTTOM, columnParameter->getAlign());
    EXPECT_STREQ("col", columnParameter->getRelativeName());
    EXPECT_TRUE(columnParameter->getMargin().equals(Margin(0, 0, 8, 4)));
    // The root's absolute layout leaves the column where the file put it;
    // the column places its relative child.
    root->doLayout();
    EXPECT_EQ(CCPoint(300, 0), column->getPosition());
    column->doLayout();
    ImageView* badge = find<ImageView>(column, "badge");
    ASSERT_NE(nullptr, badge);
    EXPECT_EQ(CCPoint(5, 194), badge->getPosition());
    Widget* spacer = UIHelper::seekWidgetByName(column, "spacer");
    ASSERT_NE(nullptr, spacer);
    auto* linear = dynamic_cast<LinearLayoutParameter*>(spacer->getLayoutParameter(LAYOUT_PARAMETER_LINEAR));
    ASSERT_NE(nullptr, linear);
    EXPECT_EQ(LINEAR_GRAVITY_RIGHT, linear->getGravity());
    EXPECT_TRUE(linear->getMargin().equals(Margin(1, 2, 3, 4)));
    EXPECT_EQ(CCPointZero, spacer->getPosition());
}

TEST_F(GUIReaderTest, TextWidgetsTakeTheirTextsAndFonts) {
    Widget* root = GUIReader::shareReader()->widgetFromJsonFile("layouts/texts.json");
    ASSERT_NE(nullptr, root);
    Label* title = find<Label>(root, "title");
    ASSERT_NE(nullptr, title);
    EXPECT_STREQ("Hello", title->getStringValue());
    EXPECT_EQ(24, title->getFontSize());
    EXPECT_STREQ("Helvetica", title->getFontName());
    EXPECT_TRUE(title->isTouchScaleChangeEnabled());
    EXPECT_EQ(kCCTextAlignmentCenter, title->getTextHorizontalAlignment());
    EXPECT_EQ(kCCVerticalTextAlignmentCenter, title->getTextVerticalAlignment());
    EXPECT_GT(title->getSize().width, 40) << "ignores its size: the text's";
    EXPECT_EQ(title->getVirtualRenderer()->getContentSize(), title->getSize());

    Label* notes = find<Label>(root, "notes");
    ASSERT_NE(nullptr, notes) << "a TextArea is a Label";
    EXPECT_EQ(CCSize(100, 30), notes->getSize());
    EXPECT_EQ(CCSize(100, 30), notes->getTextAreaSize());

    Button* go = find<Button>(root, "go");
    ASSERT_NE(nullptr, go) << "a TextButton is a Button";
    EXPECT_STREQ("OK", go->getTitleText());
    EXPECT_FLOAT_EQ(18, go->getTitleFontSize());
    EXPECT_TRUE(ccc3BEqual(ccc3(1, 2, 3), go->getTitleColor()));
    // The title sits at the button's centre.
    EXPECT_EQ(CCPoint(0, 0), go->getTitleRenderer()->getPosition());

    LabelAtlas* score = find<LabelAtlas>(root, "score");
    ASSERT_NE(nullptr, score);
    EXPECT_STREQ("123", score->getStringValue());
    EXPECT_EQ(CCSize(30, 10), score->getSize());

    TextField* who = find<TextField>(root, "who");
    ASSERT_NE(nullptr, who);
    EXPECT_STREQ("name", who->getPlaceHolder());
    EXPECT_TRUE(who->isMaxLengthEnabled());
    EXPECT_EQ(5, who->getMaxLength());
    EXPECT_TRUE(who->isPasswordEnabled());
    EXPECT_STREQ("#", who->getPasswordStyleText());
    EXPECT_STREQ("abcde", who->getStringValue()) << "cut to its maximum length";
}

TEST_F(GUIReaderTest, FilesThatAreNoLayoutGiveNull) {
    lumira_testing::TempDir dir;
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
    std::string deep = "{\"version\":\"1.2.0.0\",\"widgetTree\":";
    for (int i = 0; i < 200; ++i) deep += "[";
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty.json", ""},
        {"text.json", "not json at all"},
        {"cut.json", "{\"version\":\"1.2.0.0\",\"widgetTree\":{\"classname\":\"Panel\""},
        {"array.json", "[1, 2]"},
        {"deep.json", deep},
        {"old.json", R"({"version":"0.2.0.0","widgetTree":{"classname":"Panel","options":{}}})"},
        {"noversion.json", R"({"widgetTree":{"classname":"Panel","options":{}}})"},
        {"notree.json", R"({"version":"1.2.0.0"})"},
        {"treeisarray.json", R"({"version":"1.2.0.0","widgetTree":[]})"},
        {"unknownroot.json", R"({"version":"1.2.0.0","widgetTree":{"classname":"Nope","options":{}}})"},
        {"noclass.json", R"({"version":"1.2.0.0","widgetTree":{"options":{}}})"},
        // Read in place, the text must not end early at a 0 byte.
        {"zero.json", std::string(R"({"version":"1.2.0.0","widgetTree":{"classname":"Panel","options":{}}})") +
                          std::string(1, '\0') + "junk"},
    };
    for (const Case& c : cases) {
        lumira_testing::writeFile(dir / c.name, c.text);
        EXPECT_EQ(nullptr, GUIReader::shareReader()->widgetFromJsonFile(c.name)) << c.name;
    }
    EXPECT_EQ(nullptr, GUIReader::shareReader()->widgetFromJsonFile("missing.json"));
    // A byte-order mark, and brackets and escaped quotes inside strings, which
    // the nesting count skips.
    lumira_testing::writeFile(dir / "quoted.json", "\xEF\xBB\xBF" R"({"version":"1.2.0.0","widgetTree":{
        "classname":"Panel","options":{"name":"[[{\"\\"}}})");
    Widget* quoted = GUIReader::shareReader()->widgetFromJsonFile("quoted.json");
    ASSERT_NE(nullptr, quoted);
    EXPECT_STREQ("[[{\"\\", quoted->getName());
    EXPECT_EQ(nullptr, GUIReader::shareReader()->widgetFromJsonFile(nullptr));
    EXPECT_EQ(nullptr, GUIReader::shareReader()->widgetFromJsonFile(""));
}

TEST_F(GUIReaderTest, WrongTypesReadAsDefaultsAndARootPanelTakesTheDesignSize) {
    lumira_testing::TempDir dir;
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
    lumira_testing::writeFile(dir / "odd.json", R"({
        "version": "1.2.0.0", "designWidth": 300, "designHeight": 200, "textures": [3, null, "missing.plist"],
        "widgetTree": {"classname": "Panel", "options": {"name": 5, "tag": "x", "colorType": "solid",
                        "layoutParameter": [1]},
                       "children": [7, {"classname": "Button", "options": null, "children": {}},
                                    {"classname": "ImageView", "options": {"fileNameData": {"path": 4}}}]}})");
    auto* root = dynamic_cast<Layout*>(GUIReader::shareReader()->widgetFromJsonFile("odd.json"));
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(CCSize(300, 200), root->getSize());
    EXPECT_STREQ("default", root->getName());
    EXPECT_EQ(0, root->getTag());
    EXPECT_EQ(LAYOUT_COLOR_NONE, root->getBackGroundColorType());
    EXPECT_EQ(nullptr, root->getLayoutParameter(LAYOUT_PARAMETER_LINEAR));
    EXPECT_EQ(2u, root->getChildrenCount());
}

TEST_F(GUIReaderTest, AnEncryptedLayoutReadsLikeAPlainOne) {
    CCFileCrypto::sharedFileCrypto()->setXXTEAKeyAndSign(crypto::configuredKey(), 6, crypto::configuredSign(), 4);
    lumira_testing::TempDir dir;
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
    lumira_testing::writeFile(dir / "enc.json", crypto_testing::encryptConfigured(R"({"version":"1.2.0.0",
        "widgetTree":{"classname":"Panel","options":{"name":"sealed","width":20,"height":10}}})"));
    Widget* root = GUIReader::shareReader()->widgetFromJsonFile("enc.json");
    ASSERT_NE(nullptr, root);
    EXPECT_STREQ("sealed", root->getName());
    EXPECT_EQ(CCSize(20, 10), root->getSize());
}

// A registered class: made by its factory, read as an ImageView, then
// handed its custom properties.
class Badge : public ImageView {
public:
    static CCObject* createInstance() {
        auto* badge = new Badge();
        if (badge->init()) {
            badge->autorelease();
            return badge;
        }
        delete badge;
        return nullptr;
    }
};

class BadgeReader : public CCObject {
public:
    void setProperties(const std::string& classType, CCObject* widget, const rapidjson::Value& options) {
        ++calls;
        lastClass = classType;
        lastWidget = widget;
        stars = DICTOOL->getIntValue_json(options, "Stars", -1);
        isObject = options.IsObject();
    }
    int calls = 0;
    std::string lastClass;
    CCObject* lastWidget = nullptr;
    int stars = 0;
    bool isObject = false;
};

TEST_F(GUIReaderTest, RegisteredClassesGetTheirBaseOptionsThenTheirCustomProperties) {
    BadgeReader reader;
    BadgeReader other;
    GUIReader::shareReader()->registerTypeAndCallBack("Badge", &Badge::createInstance, &reader,
                                                      parseselector(BadgeReader::setProperties));
    // A second registration of the name changes nothing.
    GUIReader::shareReader()->registerTypeAndCallBack(
        "Badge", []() -> CCObject* { return Widget::create(); }, &other, parseselector(BadgeReader::setProperties));
    lumira_testing::TempDir dir;
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
    lumira_testing::writeFile(dir / "badge.json", R"({"version":"1.2.0.0",
        "widgetTree":{"classname":"Panel","options":{"width":100,"height":100},"children":[
          {"classname":"Badge","options":{"name":"star","x":7,"y":8,
            "customProperty":"{\"Stars\":3}"}},
          {"classname":"Badge","options":{"name":"broken","customProperty":"{Stars:"}},
          {"classname":"Badge","options":{"name":"bare"}}]}})");
    Widget* root = GUIReader::shareReader()->widgetFromJsonFile("badge.json");
    ASSERT_NE(nullptr, root);
    auto* star = dynamic_cast<Badge*>(UIHelper::seekWidgetByName(root, "star"));
    ASSERT_NE(nullptr, star);
    EXPECT_EQ(CCPoint(7, 8), star->getPosition()) << "read as an ImageView first";
    EXPECT_EQ(3, reader.calls);
    EXPECT_EQ(0, other.calls);
    EXPECT_EQ("Badge", reader.lastClass);
    // The last one read had no custom properties: an empty object.
    EXPECT_EQ(UIHelper::seekWidgetByName(root, "bare"), reader.lastWidget);
    EXPECT_TRUE(reader.isObject);
    EXPECT_EQ(-1, reader.stars);
}

TEST_F(GUIReaderTest, CustomPropertiesReachTheReader) {
    BadgeReader reader;
    GUIReader::shareReader()->registerTypeAndCallBack("Badge", &Badge::createInstance, &reader,
                                                      parseselector(BadgeReader::setProperties));
    lumira_testing::TempDir dir;
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
    lumira_testing::writeFile(dir / "one.json", R"({"version":"1.2.0.0",
        "widgetTree":{"classname":"Badge","options":{"customProperty":"{\"Stars\":3}"}}})");
    Widget* root = GUIReader::shareReader()->widgetFromJsonFile("one.json");
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(1, reader.calls);
    EXPECT_EQ(root, reader.lastWidget);
    EXPECT_EQ(3, reader.stars);
}

TEST_F(GUIReaderTest, VersionTexts) {
    struct Row {
        const char* text;
        int value;
    } rows[] = {{"1.2.0.0", 1200},
                {"0.2.5.0", 250},
                {"1.0.0.1", 1001},
                {"1.2", 0},
                {"", 0},
                {"a.b.c.d", 0},
                // numbers past the int range saturate instead of overflowing
                {"999999999999.0.0.0", INT_MAX},
                {"-1530494976.0.0.0", INT_MIN},
                {"2.99999999999999999999.0.0", INT_MAX}};
    for (const Row& row : rows) EXPECT_EQ(row.value, GUIReader::shareReader()->getVersionInteger(row.text)) << row.text;
    EXPECT_EQ(0, GUIReader::shareReader()->getVersionInteger(nullptr));
}

}  // namespace
