// System-font labels drawn headless: texture sizes against the text engine's
// measure, alignment inside the dimensions by the ink, stroke, shadow, CJK,
// redrawing on changes and the update flag, the texture limit, definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/CCDirector.h"
#include "engine/CCLabelTTF.h"
#include "engine/CCTexture2D.h"
#include "engine/text/text_engine.h"
#include "label_test_support.h"

using namespace cocos2d;
using engine_testing::GLBox;
using engine_testing::Pixel;

namespace {

// What the text engine asks for the text, in pixels.
text::Size measure(const std::string& utf8, const char* font, float size, float maxWidth = text::kUnbounded) {
    text::TextEngine& engine = text::sharedTextEngine();
    text::AttributedText str(text::utf16FromUtf8Prefix(utf8));
    str.setFont(0, str.length(), {engine.labelFace(font), size});
    return engine.createFramesetter(str)->suggestFrameSize({maxWidth, text::kUnbounded});
}

// Sets the content scale factor for a scope.
class ScaleFactor {
public:
    explicit ScaleFactor(float scale) { CCDirector::sharedDirector()->setContentScaleFactor(scale); }
    ~ScaleFactor() { CCDirector::sharedDirector()->setContentScaleFactor(1); }
    ScaleFactor(const ScaleFactor&) = delete;
    ScaleFactor& operator=(const ScaleFactor&) = delete;
};

class LabelTest : public engine_testing::LargeFrameTest<256, 128> {
protected:
    // A label standing from its bottom-left corner at (x, y).
    CCLabelTTF* show(CCLabelTTF* label, float x, float y) {
        EXPECT_NE(nullptr, label);
        label->setAnchorPoint(CCPointZero);
        label->setPosition(x, y);
        scene->addChild(label);
        return label;
    }

    // Pixels where the red channel says the white or red text covers more
    // than a quarter.
    GLBox textInk() const {
        return boxWhere([](const Pixel& p) { return p.r > 64; });
    }
};

struct SizeCase {
    const char* text;
    const char* font;
    float size;
    const char* measured;  // what the text engine measures instead
};

TEST_F(LabelTest, TextureSizeIsTheTextEnginesMeasure) {
    const SizeCase cases[] = {
        {"Hello", "Helvetica", 20, nullptr},
        {"Hello world\nand a second line", "Arial", 16, nullptr},
        {"汉字测试", "Thonburi", 24, nullptr},
        {"mixed 汉字 text", "", 18, nullptr},
        // an unknown font draws in the default face
        {"Unknown face", "No Such Font", 30, nullptr},
        // invalid UTF-8 shows as far as it is valid
        {"valid \xff then not", "Helvetica", 20, "valid "},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.text);
        CCLabelTTF* label = CCLabelTTF::create(c.text, c.font, c.size);
        ASSERT_NE(nullptr, label);
        const text::Size need = measure(c.measured ? c.measured : c.text, c.font, c.size);
        const CCSize size = label->getContentSize();
        EXPECT_NEAR(std::ceil(need.width), size.width, 1);
        EXPECT_NEAR(std::ceil(need.height), size.height, 1);
        ASSERT_NE(nullptr, label->getTexture());
        EXPECT_EQ(size.width, label->getTexture()->getPixelsWide());
        EXPECT_EQ(size.height, label->getTexture()->getPixelsHigh());
        EXPECT_TRUE(label->getTexture()->hasPremultipliedAlpha());
        EXPECT_STREQ(c.text, label->getString());
    }
    // The unknown name's label is the default face's.
    EXPECT_TRUE(CCLabelTTF::create("Same", "No Such Font", 30)
                    ->getContentSize()
                    .equals(CCLabelTTF::create("Same", "", 30)->getContentSize()));

    // Twice the pixels per point: the texture at twice the size, the content
    // size in points.
    ScaleFactor scale(2);
    CCLabelTTF* sharp = CCLabelTTF::create("Hello", "Helvetica", 20);
    const text::Size need = measure("Hello", "Helvetica", 40);
    EXPECT_NEAR(std::ceil(need.width), sharp->getTexture()->getPixelsWide(), 1);
    EXPECT_NEAR(std::ceil(need.height), sharp->getTexture()->getPixelsHigh(), 1);
    EXPECT_FLOAT_EQ(sharp->getTexture()->getPixelsWide() / 2.0f, sharp->getContentSize().width);
    EXPECT_FLOAT_EQ(sharp->getTexture()->getPixelsHigh() / 2.0f, sharp->getContentSize().height);
}

TEST_F(LabelTest, AlignmentPlacesTheInkInsideTheDimensions) {
    const CCSize dims(200, 100);
    CCLabelTTF* label = show(CCLabelTTF::create("Ag", "Helvetica", 30, dims, kCCTextAlignmentLeft), 20, 10);
    const text::Size need = measure("Ag", "Helvetica", 30);
    const double freeX = dims.width - need.width;
    const double freeY = dims.height - std::ceil(need.height);

    const CCTextAlignment horizontal[] = {kCCTextAlignmentLeft, kCCTextAlignmentCenter, kCCTextAlignmentRight};
    const CCVerticalTextAlignment vertical[] = {kCCVerticalTextAlignmentTop, kCCVerticalTextAlignmentCenter,
                                                kCCVerticalTextAlignmentBottom};
    GLBox ink[3][3];
    for (int h = 0; h < 3; ++h) {
        for (int v = 0; v < 3; ++v) {
            label->setHorizontalAlignment(horizontal[h]);
            label->setVerticalAlignment(vertical[v]);
            drawLarge();
            ink[h][v] = textInk();
            SCOPED_TRACE(testing::Message() << "h " << h << " v " << v << " ink " << ink[h][v]);
            EXPECT_TRUE(label->getContentSize().equals(dims));
            ASSERT_FALSE(ink[h][v].empty());
            EXPECT_GE(ink[h][v].left, 20);
            EXPECT_LT(ink[h][v].right, 220);
            EXPECT_GE(ink[h][v].bottom, 10);
            EXPECT_LT(ink[h][v].top, 110);
        }
    }
    for (int v = 0; v < 3; ++v) {
        SCOPED_TRACE(v);
        // The glyphs' own bearing from the left edge.
        EXPECT_LT(ink[0][v].left - 20, 4);
        EXPECT_NEAR(freeX / 2, ink[1][v].left - ink[0][v].left, 1);
        EXPECT_NEAR(freeX, ink[2][v].left - ink[0][v].left, 1);
    }
    for (int h = 0; h < 3; ++h) {
        SCOPED_TRACE(h);
        EXPECT_NEAR(freeY, ink[h][0].top - ink[h][2].top, 1);
        EXPECT_NEAR(std::floor(freeY / 2), ink[h][1].top - ink[h][2].top, 1);
        // Bottom alignment sits on the bottom edge but for the descender's room.
        EXPECT_LT(ink[h][2].bottom - 10, 4);
    }
    // Numbers that are no alignment draw as the defaults, centre and top.
    label->setHorizontalAlignment(static_cast<CCTextAlignment>(7));
    label->setVerticalAlignment(static_cast<CCVerticalTextAlignment>(-1));
    drawLarge();
    const GLBox unknown = textInk();
    EXPECT_EQ(ink[1][0].left, unknown.left);
    EXPECT_EQ(ink[1][0].top, unknown.top);
}

TEST_F(LabelTest, StrokeWidensTheInkInItsColour) {
    CCLabelTTF* label = show(CCLabelTTF::create("Hi", "Helvetica", 40), 20, 20);
    drawLarge();
    const CCSize plainSize = label->getContentSize();
    const GLBox plain = textInk();

    label->enableStroke(ccc3(0, 255, 0), 6);
    drawLarge();
    // Half the line width on every side.
    EXPECT_FLOAT_EQ(plainSize.width + 6, label->getContentSize().width);
    EXPECT_FLOAT_EQ(plainSize.height + 6, label->getContentSize().height);
    const GLBox stroked = boxWhere([](const Pixel& p) { return p.r > 64 || p.g > 64; });
    EXPECT_NEAR(plain.width() + 6, stroked.width(), 1);
    EXPECT_NEAR(plain.height() + 6, stroked.height(), 1);
    EXPECT_NEAR(plain.left, stroked.left, 1);  // the text moved right as far as the stroke reaches left
    const Pixel edge = pixel(stroked.left, (stroked.top + stroked.bottom) / 2);
    EXPECT_EQ(0, edge.r);
    EXPECT_GT(edge.g, 0);

    label->disableStroke();
    EXPECT_TRUE(label->getContentSize().equals(plainSize));
}

TEST_F(LabelTest, ShadowFallsOnTheOffsetSide) {
    CCDirector::sharedDirector()->setClearColor(0, 0, 1, 1);
    CCLabelTTF* label = show(CCLabelTTF::create("HH", "Helvetica", 40), 20, 20);
    label->setFontFillColor(ccc3(255, 0, 0));
    const CCSize plainSize = label->getContentSize();
    auto red = [this] { return boxWhere([](const Pixel& p) { return p.r > 200; }); };
    // Black over the blue background.
    auto shade = [this] { return boxWhere([](const Pixel& p) { return p.r < 16 && p.b < 200; }); };

    drawLarge();
    const GLBox plain = red();

    label->enableShadow(CCSize(6, -5), 1, 0);  // right and down
    drawLarge();
    EXPECT_FLOAT_EQ(plainSize.width + 6, label->getContentSize().width);
    EXPECT_FLOAT_EQ(plainSize.height + 5, label->getContentSize().height);
    GLBox text = red();
    GLBox shadow = shade();
    ASSERT_FALSE(shadow.empty());
    EXPECT_NEAR(text.left + 6, shadow.left, 1);
    EXPECT_NEAR(text.right + 6, shadow.right, 1);
    EXPECT_NEAR(text.top - 5, shadow.top, 1);
    EXPECT_NEAR(text.bottom - 5, shadow.bottom, 1);
    // The room is below and to the right: the text stands 5 higher.
    EXPECT_EQ(plain.left, text.left);
    EXPECT_EQ(plain.bottom + 5, text.bottom);

    // Half the opacity darkens the background by half.
    label->enableShadow(CCSize(6, -5), 0.5f, 0);
    drawLarge();
    int darkest = 255;
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            const Pixel p = pixel(x, y);
            if (p.r == 0) darkest = std::min(darkest, p.b);
        }
    }
    EXPECT_NEAR(128, darkest, 2);

    // A blur spreads it further on every side it reaches: 1.5 x 4 pixels.
    label->enableShadow(CCSize(6, -5), 1, 4);
    drawLarge();
    EXPECT_FLOAT_EQ(plainSize.width + 12, label->getContentSize().width);
    EXPECT_FLOAT_EQ(plainSize.height + 12, label->getContentSize().height);
    text = red();
    shadow = shade();
    EXPECT_GT(shadow.right, text.right + 6);
    EXPECT_LT(shadow.bottom, text.bottom - 5);

    label->disableShadow();
    EXPECT_TRUE(label->getContentSize().equals(plainSize));
}

TEST_F(LabelTest, CjkTextHasInk) {
    for (const char* font : {"Thonburi", "Helvetica", "", "WenQuanYi Micro Hei"}) {
        SCOPED_TRACE(font);
        scene->removeAllChildren();
        CCLabelTTF* label = show(CCLabelTTF::create("汉字", font, 30), 20, 20);
        EXPECT_NEAR(60, label->getContentSize().width, 1);
        drawLarge();
        const GLBox ink = boxWhere([](const Pixel& p) { return p.r > 128; });
        ASSERT_FALSE(ink.empty());
        EXPECT_GT(ink.width(), 40);
        EXPECT_GT(ink.height(), 20);
    }
}

TEST_F(LabelTest, SetStringRedrawsOnlyOnChange) {
    CCLabelTTF* label = show(CCLabelTTF::create("a", "Helvetica", 20), 20, 20);
    const CCTexture2D* first = label->getTexture();
    const float narrow = label->getContentSize().width;
    label->setString("abc");
    const CCTexture2D* second = label->getTexture();
    EXPECT_NE(first, second);
    EXPECT_GT(label->getContentSize().width, narrow);
    EXPECT_STREQ("abc", label->getString());
    label->setString("abc");
    EXPECT_EQ(second, label->getTexture());
    drawLarge();
    EXPECT_FALSE(textInk().empty());

    // Empty: no texture, nothing to see, and drawing it is harmless.
    for (const char* empty : {"", static_cast<const char*>(nullptr)}) {
        label->setString("abc");
        label->setString(empty);
        EXPECT_STREQ("", label->getString());
        EXPECT_EQ(nullptr, label->getTexture());
        EXPECT_TRUE(label->getContentSize().equals(CCSizeZero));
        drawLarge();
        EXPECT_TRUE(textInk().empty());
    }
    CCLabelTTF* blank = CCLabelTTF::create("", "Helvetica", 20, CCSize(100, 50), kCCTextAlignmentLeft);
    EXPECT_EQ(nullptr, blank->getTexture());
    EXPECT_TRUE(blank->getContentSize().equals(CCSizeZero));

    // Font name and size redraw too; the null name is the default face's "".
    label->setString("abc");
    const float width = label->getContentSize().width;
    label->setFontSize(40);
    EXPECT_GT(label->getContentSize().width, width);
    label->setFontName(nullptr);
    EXPECT_STREQ("", label->getFontName());
    EXPECT_NEAR(std::ceil(measure("abc", "", 40).width), label->getContentSize().width, 1);
}

struct FlagCase {
    const char* name;
    std::function<void(CCLabelTTF*)> before;  // the state the setting changes
    std::function<void(CCLabelTTF*, bool)> apply;
    std::function<bool(const ccFontDefinition&)> stored;
};

TEST_F(LabelTest, UpdateFlagStoresOrRedraws) {
    const FlagCase cases[] = {
        {"enableShadow", [](CCLabelTTF*) {},
         [](CCLabelTTF* l, bool update) { l->enableShadow(CCSize(3, -3), 0.8f, 1, update); },
         [](const ccFontDefinition& d) { return d.m_shadow.m_shadowEnabled && d.m_shadow.m_shadowOffset.width == 3; }},
        {"disableShadow", [](CCLabelTTF* l) { l->enableShadow(CCSize(3, -3), 0.8f, 1); },
         [](CCLabelTTF* l, bool update) { l->disableShadow(update); },
         [](const ccFontDefinition& d) { return !d.m_shadow.m_shadowEnabled; }},
        {"enableStroke", [](CCLabelTTF*) {},
         [](CCLabelTTF* l, bool update) { l->enableStroke(ccc3(0, 0, 255), 2, update); },
         [](const ccFontDefinition& d) { return d.m_stroke.m_strokeEnabled && d.m_stroke.m_strokeSize == 2; }},
        {"disableStroke", [](CCLabelTTF* l) { l->enableStroke(ccc3(0, 0, 255), 2); },
         [](CCLabelTTF* l, bool update) { l->disableStroke(update); },
         [](const ccFontDefinition& d) { return !d.m_stroke.m_strokeEnabled; }},
        {"setFontFillColor", [](CCLabelTTF*) {},
         [](CCLabelTTF* l, bool update) { l->setFontFillColor(ccc3(255, 0, 0), update); },
         [](const ccFontDefinition& d) { return d.m_fontFillColor.r == 255 && d.m_fontFillColor.g == 0; }},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCLabelTTF* label = CCLabelTTF::create("Hello", "Helvetica", 20);
        c.before(label);
        const CCTexture2D* original = label->getTexture();
        const CCSize size = label->getContentSize();

        // false: stored, not drawn.
        c.apply(label, false);
        EXPECT_TRUE(c.stored(label->getTextDefinition()));
        EXPECT_EQ(original, label->getTexture());
        EXPECT_TRUE(label->getContentSize().equals(size));
        // true: the stored change is drawn, though the value is the same.
        c.apply(label, true);
        const CCTexture2D* redrawn = label->getTexture();
        EXPECT_NE(original, redrawn);
        // true again without a change: nothing to draw.
        c.apply(label, true);
        EXPECT_EQ(redrawn, label->getTexture());

        // A stored setting shows at the next redraw of any kind.
        CCLabelTTF* other = CCLabelTTF::create("Hello", "Helvetica", 20);
        c.before(other);
        c.apply(other, false);
        other->setString("World");
        CCLabelTTF* reference = CCLabelTTF::create("World", "Helvetica", 20);
        c.before(reference);
        c.apply(reference, true);
        EXPECT_TRUE(other->getContentSize().equals(reference->getContentSize()));
    }
}

TEST_F(LabelTest, SidesAreCappedAtTheTextureLimit) {
    const int limit = CCTexture2D::maxTextureSize();
    ASSERT_GT(limit, 0);
    CCLabelTTF* label = show(
        CCLabelTTF::create("wide", "Helvetica", 8, CCSize(static_cast<float>(limit) + 500, 10), kCCTextAlignmentLeft),
        0, 20);
    ASSERT_NE(nullptr, label->getTexture());
    EXPECT_EQ(static_cast<unsigned int>(limit), label->getTexture()->getPixelsWide());
    EXPECT_FLOAT_EQ(static_cast<float>(limit), label->getContentSize().width);
    // The part that fits shows.
    drawLarge();
    EXPECT_FALSE(textInk().empty());

    // Dimensions that are no sizes count as none.
    label->setDimensions(CCSize(NAN, -5));
    EXPECT_NEAR(std::ceil(measure("wide", "Helvetica", 8).width), label->getContentSize().width, 1);

    // A size no layout can hold: no texture, nothing drawn, no harm.
    for (float size : {1e9f, INFINITY}) {
        label->setFontSize(size);
        EXPECT_EQ(nullptr, label->getTexture());
        EXPECT_TRUE(label->getContentSize().equals(CCSizeZero));
    }
    drawLarge();
    EXPECT_TRUE(textInk().empty());
    label->setFontSize(NAN);  // the text engine's 12
    EXPECT_NEAR(std::ceil(measure("wide", "Helvetica", 12).width), label->getContentSize().width, 1);
}

TEST_F(LabelTest, TextDefinitionsCarryEverySetting) {
    CCLabelTTF* label = CCLabelTTF::create("Hi", "Helvetica", 20, CCSize(100, 40), kCCTextAlignmentRight,
                                           kCCVerticalTextAlignmentBottom);
    label->enableShadow(CCSize(2, -3), 0.5f, 1);
    label->enableStroke(ccc3(1, 2, 3), 4);
    label->setFontFillColor(ccc3(10, 20, 30));
    ccFontDefinition def = label->getTextDefinition();
    EXPECT_EQ("Helvetica", def.m_fontName);
    EXPECT_EQ(20, def.m_fontSize);
    EXPECT_EQ(kCCTextAlignmentRight, def.m_alignment);
    EXPECT_EQ(kCCVerticalTextAlignmentBottom, def.m_vertAlignment);
    EXPECT_TRUE(def.m_dimensions.equals(CCSize(100, 40)));
    EXPECT_EQ(30, def.m_fontFillColor.b);
    EXPECT_TRUE(def.m_shadow.m_shadowEnabled);
    EXPECT_TRUE(def.m_shadow.m_shadowOffset.equals(CCSize(2, -3)));
    EXPECT_FLOAT_EQ(0.5f, def.m_shadow.m_shadowOpacity);
    EXPECT_FLOAT_EQ(1, def.m_shadow.m_shadowBlur);
    EXPECT_TRUE(def.m_stroke.m_strokeEnabled);
    EXPECT_EQ(2, def.m_stroke.m_strokeColor.g);
    EXPECT_FLOAT_EQ(4, def.m_stroke.m_strokeSize);

    // The same label from its definition.
    CCLabelTTF* copy = CCLabelTTF::createWithFontDefinition("Hi", def);
    EXPECT_TRUE(copy->getContentSize().equals(label->getContentSize()));
    EXPECT_EQ(kCCTextAlignmentRight, copy->getHorizontalAlignment());

    // A definition without shadow or stroke turns them off.
    def.m_shadow.m_shadowEnabled = false;
    def.m_stroke.m_strokeEnabled = false;
    def.m_dimensions = CCSizeZero;
    copy->setTextDefinition(&def);
    EXPECT_FALSE(copy->getTextDefinition().m_shadow.m_shadowEnabled);
    EXPECT_FALSE(copy->getTextDefinition().m_stroke.m_strokeEnabled);
    EXPECT_TRUE(copy->getContentSize().equals(CCLabelTTF::create("Hi", "Helvetica", 20)->getContentSize()));
    copy->setTextDefinition(nullptr);
    EXPECT_FALSE(copy->getTextDefinition().m_shadow.m_shadowEnabled);

    // In points whatever the content scale factor.
    ScaleFactor scale(2);
    CCLabelTTF* sharp = CCLabelTTF::create("Hi", "Helvetica", 20);
    EXPECT_EQ(20, sharp->getTextDefinition().m_fontSize);

    // The plain label's defaults.
    CCLabelTTF* plain = CCLabelTTF::create();
    EXPECT_STREQ("Helvetica", plain->getFontName());
    EXPECT_FLOAT_EQ(12, plain->getFontSize());
    EXPECT_EQ(kCCTextAlignmentCenter, plain->getHorizontalAlignment());
    EXPECT_EQ(kCCVerticalTextAlignmentTop, plain->getVerticalAlignment());
    EXPECT_EQ(nullptr, plain->getTexture());
}

}  // namespace
