// The custom layout widgets: read from a layout file (stroke and shadow
// keys, colour components cut to 8 bits, particle lists beside the layout),
// registered once whatever the number of calls, made and cloned in code,
// and the rich label's scaling under touches through the view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCFileUtils.h"
#include "engine/CCGLProgram.h"
#include "engine/CCLabelTTF.h"
#include "engine/CCParticleSystemQuad.h"
#include "engine/CCScene.h"
#include "engine/CCShaderCache.h"
#include "engine/CCTextureCache.h"
#include "engine/gui/UIHelper.h"
#include "engine/gui/UILayout.h"
#include "engine/studio/CCSGUIReader.h"
#include "gl_test_support.h"
#include "touch_fixture.h"
#include "ui/CCLabelTTFShader.h"
#include "ui/CCRichLabelTTF.h"
#include "ui/CustomLabel.h"
#include "ui/CustomLabelRich.h"
#include "ui/CustomParticleWidget.h"
#include "ui/CustomWidgetReaders.h"

using namespace cocos2d;
using namespace cocos2d::ui;
using cocos2d::extension::GUIReader;

namespace {

// The custom widgets' classes, as a layout reads them.
void useFixtures() {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    files->setDefaultResourceRootPath(LUMIRA_TEST_DIR "/fixtures");
    // The stroke shader of the sample bundle.
    files->setSearchPaths({LUMIRA_SOURCE_DIR "/bundle"});
    RegisterWidgetType();
}

void forgetFixtures() {
    GUIReader::purge();
    CCTextureCache::sharedTextureCache()->removeAllTextures();
    CCShaderCache::purgeSharedShaderCache();
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
}

template <class T>
T* named(Widget* root, const char* name) {
    return dynamic_cast<T*>(UIHelper::seekWidgetByName(root, name));
}

CCLabelTTF* rendererOf(Widget* label) { return dynamic_cast<CCLabelTTF*>(label->getVirtualRenderer()); }
CCRichLabelTTF* richRendererOf(Widget* label) { return dynamic_cast<CCRichLabelTTF*>(label->getVirtualRenderer()); }

// The particle systems among the widget's nodes.
std::vector<CCNode*> particleNodes(Widget* widget) {
    std::vector<CCNode*> found;
    for (CCObject* object : widget->getNodes()->objects()) {
        auto* node = static_cast<CCNode*>(object);
        if (node->getTag() == kCustomParticleSystemTag) found.push_back(node);
    }
    return found;
}

CCParticleSystemQuad* particlesOf(Widget* widget) {
    return dynamic_cast<CCParticleSystemQuad*>(widget->getNodeByTag(kCustomParticleSystemTag));
}

class CustomWidgetsTest : public engine_testing::HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        useFixtures();
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
    }
    void TearDown() override {
        HeadlessGLTest::TearDown();
        forgetFixtures();
    }

    // The fixture layout in the running scene.
    Widget* layout() {
        Widget* root = GUIReader::shareReader()->widgetFromJsonFile("layouts/custom_widgets.json");
        EXPECT_NE(nullptr, root);
        if (root) scene->addChild(root);
        return root;
    }

    CCScene* scene = nullptr;
};

struct LabelCase {
    const char* name;
    bool stroke;
    ccColor3B strokeColour;
    float strokeSize;
    bool shadow;
    CCSize shadowOffset;
    float shadowOpacity;
    float shadowBlur;
};

TEST_F(CustomWidgetsTest, LayoutLabelsTakeTheirStrokeBeforeTheirShadow) {
    Widget* root = layout();
    ASSERT_NE(nullptr, root);
    const LabelCase cases[] = {
        // Only G given, 300 keeps its low 8 bits.
        {"strokeG300", true, {0, 44, 0}, 0, false, CCSizeZero, 0, 0},
        // A shadow switched off leaves the stroke as its keys set it.
        {"strokeNoShadow", true, {255, 0, 255}, 2, false, CCSizeZero, 0, 0},
        {"shadowOnly", false, {0, 0, 0}, 0, true, CCSize(2, -3), 0.5f, 1},
        {"both", true, {16, 32, 48}, 1.5f, true, CCSize(-1, 1), 1, 0},
        // No custom properties at all: both off.
        {"plain", false, {0, 0, 0}, 0, false, CCSizeZero, 0, 0},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* label = named<CustomLabel>(root, c.name);
        ASSERT_NE(nullptr, label);
        EXPECT_EQ("CustomLabel", label->getDescription());
        // The engine label's own keys came first.
        EXPECT_STREQ("Ag", label->getStringValue());
        EXPECT_STREQ("Arial", label->getFontName());
        const ccFontDefinition d = rendererOf(label)->getTextDefinition();
        EXPECT_EQ(c.stroke, d.m_stroke.m_strokeEnabled);
        if (c.stroke) {
            EXPECT_TRUE(ccc3BEqual(c.strokeColour, d.m_stroke.m_strokeColor));
            EXPECT_FLOAT_EQ(c.strokeSize, d.m_stroke.m_strokeSize);
        }
        EXPECT_EQ(c.shadow, d.m_shadow.m_shadowEnabled);
        if (c.shadow) {
            EXPECT_TRUE(c.shadowOffset.equals(d.m_shadow.m_shadowOffset));
            EXPECT_FLOAT_EQ(c.shadowOpacity, d.m_shadow.m_shadowOpacity);
            EXPECT_FLOAT_EQ(c.shadowBlur, d.m_shadow.m_shadowBlur);
        }
    }
}

TEST_F(CustomWidgetsTest, ShaderLabelsStrokeWithTheCachedProgramUntilTurnedOff) {
    Widget* root = layout();
    ASSERT_NE(nullptr, root);
    CCGLProgram* stroke = CCShaderCache::sharedShaderCache()->programForKey("ShaderStrokeText");
    ASSERT_NE(nullptr, stroke);
    CCGLProgram* plain = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);

    auto* stroked = named<CustomLabelShader>(root, "shaderStroke");
    ASSERT_NE(nullptr, stroked);
    EXPECT_EQ("CustomLabelShader", stroked->getDescription());
    auto* renderer = dynamic_cast<CCLabelTTFShader*>(stroked->getVirtualRenderer());
    ASSERT_NE(nullptr, renderer);
    EXPECT_EQ(stroke, renderer->getShaderProgram());
    // 512 keeps its low 8 bits: 0.
    EXPECT_TRUE(ccc3BEqual(ccc3(0, 7, 0), renderer->getStrokeColor()));
    EXPECT_FLOAT_EQ(3, renderer->getStrokeSize());

    auto* off = named<CustomLabelShader>(root, "shaderPlain");
    ASSERT_NE(nullptr, off);
    EXPECT_EQ(plain, off->getVirtualRenderer()->getShaderProgram());

    // A new one draws with the stroke program, in black.
    CustomLabelShader* fresh = CustomLabelShader::create();
    auto* freshRenderer = static_cast<CCLabelTTFShader*>(fresh->getVirtualRenderer());
    EXPECT_EQ(stroke, freshRenderer->getShaderProgram());
    EXPECT_TRUE(ccc3BEqual(ccc3(0, 0, 0), freshRenderer->getStrokeColor()));
    fresh->disableStroke();
    EXPECT_EQ(plain, freshRenderer->getShaderProgram());
    fresh->enableStroke(ccc3(1, 2, 3), 4);
    EXPECT_EQ(stroke, freshRenderer->getShaderProgram());
    EXPECT_TRUE(ccc3BEqual(ccc3(1, 2, 3), freshRenderer->getStrokeColor()));
    // It draws without a word either way.
    fresh->setText("Ag");
    scene->addChild(fresh);
    drawFrame();
}

TEST_F(CustomWidgetsTest, TheEngineLabelsKeysReachTheRichRenderer) {
    Widget* root = layout();
    ASSERT_NE(nullptr, root);
    auto* rich = named<CustomLabelRich>(root, "rich");
    ASSERT_NE(nullptr, rich);
    EXPECT_EQ("CustomLabelRich", rich->getDescription());
    CCRichLabelTTF* renderer = richRendererOf(rich);
    ASSERT_NE(nullptr, renderer);
    EXPECT_STREQ("[b]Rich[/b] text", renderer->getString());
    EXPECT_STREQ("Arial", renderer->getFontName());
    EXPECT_FLOAT_EQ(20, renderer->getFontSize());
    EXPECT_EQ(kCCTextAlignmentCenter, renderer->getHorizontalAlignment());
    EXPECT_TRUE(rich->isTouchScaleChangeEnabled());
    EXPECT_EQ(20, rich->getFontSize());
    // Through a Label too.
    Label* asLabel = rich;
    asLabel->setText("[i]other[/i]");
    EXPECT_STREQ("[i]other[/i]", renderer->getString());
    EXPECT_STREQ("[i]other[/i]", asLabel->getStringValue());
    EXPECT_EQ(12, asLabel->getStringLength());
    asLabel->setFontName("Helvetica");
    asLabel->setFontSize(16);
    EXPECT_STREQ("Helvetica", renderer->getFontName());
    EXPECT_FLOAT_EQ(16, renderer->getFontSize());
    EXPECT_STREQ("Helvetica", asLabel->getFontName());
    EXPECT_EQ(16, asLabel->getFontSize());
    asLabel->setTextHorizontalAlignment(kCCTextAlignmentRight);
    asLabel->setTextVerticalAlignment(kCCVerticalTextAlignmentBottom);
    EXPECT_EQ(kCCTextAlignmentRight, asLabel->getTextHorizontalAlignment());
    EXPECT_EQ(kCCVerticalTextAlignmentBottom, renderer->getVerticalAlignment());
    EXPECT_EQ(kCCVerticalTextAlignmentBottom, asLabel->getTextVerticalAlignment());
    // While it takes its text's size, the area it is given does not stay.
    asLabel->setTextAreaSize(CCSize(30, 0));
    EXPECT_TRUE(asLabel->getTextAreaSize().equals(CCSizeZero));
    EXPECT_TRUE(rich->getSize().equals(renderer->getContentSize()));
    EXPECT_EQ(renderer, asLabel->getVirtualRenderer());
    // Flips, anchor and the widget's opacity reach the renderer; its colour
    // never tints rich text.
    asLabel->setFlipX(true);
    asLabel->setFlipY(true);
    EXPECT_TRUE(renderer->isFlipX());
    EXPECT_TRUE(renderer->isFlipY());
    asLabel->setAnchorPoint(CCPoint(0, 1));
    EXPECT_TRUE(renderer->getAnchorPoint().equals(CCPoint(0, 1)));
    asLabel->setOpacity(128);
    EXPECT_EQ(128, renderer->getOpacity());
    asLabel->setColor(ccc3(255, 0, 0));
    EXPECT_TRUE(ccc3BEqual(ccWHITE, renderer->getColor()));
    drawFrame();
}

TEST_F(CustomWidgetsTest, ParticleListsAreFoundBesideTheLayoutFile) {
    Widget* root = layout();
    ASSERT_NE(nullptr, root);
    const std::string folder = GUIReader::shareReader()->getFilePath();
    ASSERT_GE(folder.size(), 8u);
    EXPECT_EQ("layouts/", folder.substr(folder.size() - 8));

    auto* fire = named<CustomParticleWidget>(root, "fire");
    ASSERT_NE(nullptr, fire);
    EXPECT_EQ(folder + "effects/fire.plist", fire->getParticlePlist());
    CCParticleSystemQuad* system = particlesOf(fire);
    ASSERT_NE(nullptr, system);
    EXPECT_EQ(1u, particleNodes(fire).size());
    EXPECT_EQ(kCCPositionTypeGrouped, system->getPositionType());
    EXPECT_TRUE(system->getPosition().equals(CCPointZero));
    EXPECT_EQ(5, system->getZOrder()) << "one above the widget's 4";
    for (int i = 0; i < 3; ++i) drawFrame();
    EXPECT_GT(system->getParticleCount(), 0u);

    // An empty value, a list that is not there, a value that is no text and
    // no key at all: no system.
    const struct {
        const char* name;
        std::string path;
    } without[] = {
        {"emptyFile", ""},
        {"missingFile", folder + "effects/missing.plist"},
        {"notText", ""},
        {"noKey", ""},
    };
    for (const auto& c : without) {
        SCOPED_TRACE(c.name);
        auto* widget = named<CustomParticleWidget>(root, c.name);
        ASSERT_NE(nullptr, widget);
        EXPECT_EQ(c.path, widget->getParticlePlist());
        EXPECT_TRUE(particleNodes(widget).empty());
        widget->playParticle();
        widget->stopParticle();
    }
}

TEST_F(CustomWidgetsTest, RegisteringAgainKeepsTheFirstEntries) {
    GUIReader* reader = GUIReader::shareReader();
    const auto objects = reader->getParseObjectMap();
    const auto callbacks = reader->getParseCallBackMap();
    for (const char* name : {"CustomParticleWidget", "CustomLabel", "CustomLabelRich", "CustomLabelShader"}) {
        EXPECT_EQ(1u, objects.count(name)) << name;
        EXPECT_EQ(1u, callbacks.count(name)) << name;
    }
    RegisterWidgetType();
    EXPECT_EQ(objects, reader->getParseObjectMap());
    EXPECT_EQ(callbacks, reader->getParseCallBackMap());
    EXPECT_EQ(CustomLabelReader::getInstance(), reader->getParseObjectMap().at("CustomLabel"));
    EXPECT_EQ(CustomParticleWidgetReader::getInstance(), reader->getParseObjectMap().at("CustomParticleWidget"));

    // A name someone registered first stays theirs.
    GUIReader::purge();
    reader = GUIReader::shareReader();
    reader->registerTypeAndCallBack(
        "CustomLabel", []() -> CCObject* { return Label::create(); }, CustomLabelRichReader::getInstance(),
        parseselector(CustomWidgetReader::parseProperties));
    RegisterWidgetType();
    EXPECT_EQ(CustomLabelRichReader::getInstance(), reader->getParseObjectMap().at("CustomLabel"));
    Widget* made = extension::ObjectFactory::getInstance()->createGUI("CustomLabel");
    ASSERT_NE(nullptr, made);
    EXPECT_EQ("Label", made->getDescription());
    made = extension::ObjectFactory::getInstance()->createGUI("CustomLabelShader");
    ASSERT_NE(nullptr, made);
    EXPECT_EQ("CustomLabelShader", made->getDescription());
}

TEST_F(CustomWidgetsTest, ANewRichLabelRendersInHelvetica12UntilItsFontIsSet) {
    CustomLabelRich* rich = CustomLabelRich::create();
    ASSERT_NE(nullptr, rich);
    // The widget's own settings, which the renderer has not seen.
    EXPECT_STREQ("Thonburi", rich->getFontName());
    EXPECT_EQ(10, rich->getFontSize());
    rich->setText("Ag [b]bold[/b]");
    CCRichLabelTTF* helvetica = CCRichLabelTTF::create("Ag [b]bold[/b]", "Helvetica", 12);
    CCRichLabelTTF* thonburi = CCRichLabelTTF::create("Ag [b]bold[/b]", "Thonburi", 10);
    EXPECT_TRUE(helvetica->getContentSize().equals(rich->getContentSize()));
    EXPECT_FALSE(thonburi->getContentSize().equals(rich->getContentSize()));
    // The widget takes the text's size while it ignores its own.
    EXPECT_TRUE(rich->getSize().equals(rich->getContentSize()));

    rich->setFontName("Arial");
    rich->setFontSize(20);
    CCRichLabelTTF* arial = CCRichLabelTTF::create("Ag [b]bold[/b]", "Arial", 20);
    EXPECT_TRUE(arial->getContentSize().equals(rich->getContentSize()));
    EXPECT_STREQ("Arial", rich->getFontName());
    EXPECT_EQ(20, rich->getFontSize());
    // The empty text: nothing to draw.
    rich->setText("");
    EXPECT_STREQ("", rich->getStringValue());
    EXPECT_TRUE(rich->getContentSize().equals(CCSizeZero));
}

// ---- clones ----

TEST_F(CustomWidgetsTest, LabelClonesArePlainLabelsWithTheSameText) {
    CustomLabel* stroked = CustomLabel::create();
    stroked->setFontName("Arial");
    stroked->setFontSize(20);
    stroked->setText("Ag");
    stroked->enableStroke(ccc3(1, 2, 3), 2);
    CustomLabelShader* shaded = CustomLabelShader::create();
    shaded->setText("Cd");
    for (Label* model : std::vector<Label*>{stroked, shaded, CustomLabel::create(), CustomLabelShader::create()}) {
        SCOPED_TRACE(model->getDescription());
        Widget* copy = model->clone();
        ASSERT_NE(nullptr, copy);
        EXPECT_EQ("Label", copy->getDescription());
        auto* label = static_cast<Label*>(copy);
        EXPECT_STREQ(model->getStringValue(), label->getStringValue());
        EXPECT_STREQ(model->getFontName(), label->getFontName());
        // The model renderer's size, as the engine label copies it.
        EXPECT_FLOAT_EQ(rendererOf(model)->getFontSize(), static_cast<float>(label->getFontSize()));
    }
}

TEST_F(CustomWidgetsTest, RichLabelClonesCopyTheirTextFontAndScaling) {
    CustomLabelRich* model = CustomLabelRich::create();
    model->ignoreContentAdaptWithSize(false);
    model->setSize(CCSize(200, 60));
    model->setFontName("Arial");
    model->setFontSize(20);
    model->setText("[color=FFFF0000]red[/color] and [link]a link[/link]");
    model->setTouchScaleChangeEnabled(true);
    model->setTextHorizontalAlignment(kCCTextAlignmentCenter);
    model->setTextVerticalAlignment(kCCVerticalTextAlignmentCenter);

    auto* copy = dynamic_cast<CustomLabelRich*>(model->clone());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ("CustomLabelRich", copy->getDescription());
    CCRichLabelTTF* from = richRendererOf(model);
    CCRichLabelTTF* to = richRendererOf(copy);
    EXPECT_NE(from, to);
    EXPECT_STREQ(from->getString(), to->getString());
    EXPECT_STREQ("Arial", copy->getFontName());
    EXPECT_EQ(20, copy->getFontSize());
    EXPECT_STREQ("Arial", to->getFontName());
    EXPECT_FLOAT_EQ(20, to->getFontSize());
    EXPECT_TRUE(copy->isTouchScaleChangeEnabled());
    EXPECT_EQ(kCCTextAlignmentCenter, to->getHorizontalAlignment());
    EXPECT_EQ(kCCVerticalTextAlignmentCenter, to->getVerticalAlignment());
    EXPECT_TRUE(from->getDimensions().equals(to->getDimensions()));
    EXPECT_TRUE(copy->getSize().equals(CCSize(200, 60)));
    EXPECT_FLOAT_EQ(from->getScaleX(), to->getScaleX());
    EXPECT_FLOAT_EQ(from->getScaleY(), to->getScaleY());
    // The copy's link menu is its own.
    EXPECT_NE(nullptr, to->getChildByTag(kCCRichLabelLinkMenuTag));

    // A clone of a new one: the model's stored font name and its renderer's
    // size, given to the copy's renderer.
    CustomLabelRich* fresh = CustomLabelRich::create();
    auto* freshCopy = dynamic_cast<CustomLabelRich*>(fresh->clone());
    ASSERT_NE(nullptr, freshCopy);
    EXPECT_STREQ("", freshCopy->getStringValue());
    EXPECT_STREQ("Thonburi", freshCopy->getFontName());
    EXPECT_EQ(12, freshCopy->getFontSize());
    EXPECT_STREQ("Thonburi", richRendererOf(freshCopy)->getFontName());
    EXPECT_FALSE(freshCopy->isTouchScaleChangeEnabled());
}

TEST_F(CustomWidgetsTest, ParticleWidgetClonesMakeTheirOwnSystem) {
    CustomParticleWidget* model = CustomParticleWidget::create();
    model->setZOrder(2);
    model->setParticlePlist("layouts/effects/fire.plist");
    model->setParticlePosition(CCPoint(10, 20));
    auto* copy = dynamic_cast<CustomParticleWidget*>(model->clone());
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ("layouts/effects/fire.plist", copy->getParticlePlist());
    EXPECT_TRUE(copy->getParticlePosition().equals(CCPoint(10, 20)));
    CCParticleSystemQuad* mine = particlesOf(copy);
    ASSERT_NE(nullptr, mine);
    EXPECT_NE(particlesOf(model), mine);
    EXPECT_EQ(1u, particleNodes(copy).size());
    EXPECT_TRUE(mine->getPosition().equals(CCPoint(10, 20)));
    EXPECT_EQ(kCCPositionTypeGrouped, mine->getPositionType());
    EXPECT_EQ(3, mine->getZOrder());
    // The model keeps its own.
    EXPECT_EQ(1u, particleNodes(model).size());

    // Without a system: none in the copy either.
    auto* bare = dynamic_cast<CustomParticleWidget*>(CustomParticleWidget::create()->clone());
    ASSERT_NE(nullptr, bare);
    EXPECT_STREQ("", bare->getParticlePlist());
    EXPECT_TRUE(particleNodes(bare).empty());

    // A model whose system a script took away still copies its list.
    model->removeNode(particlesOf(model));
    model->playParticle();
    model->stopParticle();
    auto* again = dynamic_cast<CustomParticleWidget*>(model->clone());
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(1u, particleNodes(again).size());
}

// ---- the particle system's life ----

TEST_F(CustomWidgetsTest, TheParticleSystemIsNeverReachedAfterItWent) {
    CustomParticleWidget* widget = CustomParticleWidget::create();
    scene->addChild(widget);
    // Nothing to place, play or stop yet; the position is kept.
    widget->setParticlePosition(CCPoint(3, 4));
    EXPECT_TRUE(widget->getParticlePosition().equals(CCPoint(3, 4)));
    widget->playParticle();
    widget->stopParticle();

    widget->setParticlePlist("layouts/effects/fire.plist");
    CCParticleSystemQuad* first = particlesOf(widget);
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(widget->getParticlePosition().equals(CCPointZero));
    first->retain();
    // A second list replaces the first.
    widget->setParticlePlist("layouts/effects/fire.plist");
    EXPECT_EQ(nullptr, first->getParent());
    first->release();
    ASSERT_EQ(1u, particleNodes(widget).size());
    CCParticleSystemQuad* second = particlesOf(widget);

    for (int i = 0; i < 3; ++i) drawFrame();
    EXPECT_GT(second->getParticleCount(), 0u);
    widget->stopParticle();
    EXPECT_FALSE(second->isActive());
    widget->playParticle();
    EXPECT_TRUE(second->isActive());
    widget->setParticlePosition(CCPoint(5, 6));
    EXPECT_TRUE(second->getPosition().equals(CCPoint(5, 6)));

    // Every way it can go away leaves the widget without it.
    widget->removeAllChildren();
    EXPECT_TRUE(particleNodes(widget).empty());
    widget->playParticle();
    widget->stopParticle();
    widget->setParticlePosition(CCPoint(1, 1));

    widget->setParticlePlist("layouts/effects/fire.plist");
    widget->removeAllNodes();
    widget->playParticle();
    widget->setParticlePlist("layouts/effects/fire.plist");
    ASSERT_NE(nullptr, particlesOf(widget));
    particlesOf(widget)->removeFromParent();
    widget->stopParticle();
    EXPECT_TRUE(particleNodes(widget).empty());

    // An empty path, no path and a list that cannot be read: no system.
    for (const char* path : {"", static_cast<const char*>(nullptr), "layouts/effects/missing.plist"}) {
        widget->setParticlePlist("layouts/effects/fire.plist");
        widget->setParticlePlist(path);
        EXPECT_STREQ(path ? path : "", widget->getParticlePlist());
        EXPECT_TRUE(particleNodes(widget).empty());
        widget->playParticle();
    }
    drawFrame();
}

// ---- touches ----

class CustomLabelRichTouch : public gui_testing::TouchFixture {
protected:
    void SetUp() override {
        TouchFixture::SetUp();
        useFixtures();
    }
    void TearDown() override {
        TouchFixture::TearDown();
        forgetFixtures();
    }
};

TEST_F(CustomLabelRichTouch, PressedTheRendererGrowsByHalfAndReleasedItComesBack) {
    CustomLabelRich* rich = CustomLabelRich::create();
    rich->setFontName("Helvetica");
    rich->setFontSize(24);
    rich->setText("Ag [b]rich[/b]");
    rich->ignoreContentAdaptWithSize(false);
    rich->setAnchorPoint(CCPointZero);
    rich->setPosition(CCPoint(100, 100));
    rich->setTouchEnabled(true);
    rich->setTouchScaleChangeEnabled(true);
    group->addWidget(rich);
    auto* renderer = static_cast<CCRichLabelTTF*>(rich->getVirtualRenderer());
    EXPECT_TRUE(renderer->getAnchorPoint().equals(CCPointZero));

    // The renderer keeps to the lines that fit its dimensions; a shadow 50
    // points down makes what it draws 50 points taller than the widget.
    renderer->enableShadow(CCSize(0, -50), static_cast<int>(0xFF000000u), 0);
    rich->setSize(CCSize(200, 50));
    ASSERT_TRUE(renderer->getContentSize().equals(CCSize(200, 100)));
    EXPECT_FLOAT_EQ(1, renderer->getScaleX());
    EXPECT_FLOAT_EQ(0.5f, renderer->getScaleY());

    begin(150, 110);
    EXPECT_FLOAT_EQ(1.5f, renderer->getScaleX());
    EXPECT_FLOAT_EQ(1.0f, renderer->getScaleY());
    end(150, 110);
    EXPECT_FLOAT_EQ(1, renderer->getScaleX());
    EXPECT_FLOAT_EQ(0.5f, renderer->getScaleY());

    // Without touch scale change a press leaves the scale alone.
    rich->setTouchScaleChangeEnabled(false);
    begin(150, 110);
    EXPECT_FLOAT_EQ(0.5f, renderer->getScaleY());
    end(150, 110);
    rich->setTouchScaleChangeEnabled(true);

    // No text: scale 1, the normal scales as they were, so a press still
    // grows from them.
    rich->setText("");
    EXPECT_FLOAT_EQ(1, renderer->getScaleX());
    EXPECT_FLOAT_EQ(1, renderer->getScaleY());
    begin(150, 110);
    EXPECT_FLOAT_EQ(1.5f, renderer->getScaleX());
    EXPECT_FLOAT_EQ(1.0f, renderer->getScaleY());
    end(150, 110);

    // A text that fits is not scaled.
    renderer->disableShadow();
    rich->setText("Ag");
    ASSERT_TRUE(renderer->getContentSize().equals(CCSize(200, 50)));
    EXPECT_FLOAT_EQ(1, renderer->getScaleX());
    EXPECT_FLOAT_EQ(1, renderer->getScaleY());
    frame();
}

}  // namespace
