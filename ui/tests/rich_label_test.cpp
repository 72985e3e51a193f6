// The rich label drawn headless through the real text engine: the create
// and init variants with their defaults, sizes against the text engine's
// measure, ink where the markup and the alignment put it, the effects and
// their update flag, the texture of one render, and the node colour that
// never tints the label.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/CCDirector.h"
#include "engine/text/text_engine.h"
#include "label_test_support.h"
#include "scale_factor.h"
#include "ui/CCRichLabelTTF.h"
#include "ui/CCTexture2D_richlabel.h"

using namespace cocos2d;
using engine_testing::GLBox;
using engine_testing::Pixel;
using ui_testing::ScaleFactor;

namespace {

// What the text engine asks for plain text, in pixels.
text::Size measure(const std::string& utf8, const char* font, float size, float maxWidth = text::kUnbounded) {
    // Lays the whole text out in one font and size and asks a framesetter for its suggested frame,
    // with the given width limit and no height limit. The tests compare labels against the
    // engine's own measure of the plain text.
    text::TextEngine& engine = text::sharedTextEngine();
    text::AttributedText str(text::utf16FromUtf8Prefix(utf8));
    // The result of findFont is dereferenced, so the font must be one the engine knows.
    str.setFont(0, str.length(), {*engine.findFont(font), size});
    return engine.createFramesetter(str)->suggestFrameSize({maxWidth, text::kUnbounded});
}

// Returns null when the label has no texture or its texture is not the rich-label kind;
// dynamic_cast gives null in both cases.
const CCTexture2D_richlabel* richTexture(CCRichLabelTTF* label) {
    return dynamic_cast<const CCTexture2D_richlabel*>(label->getTexture());
}

// Renders into a 256 by 128 frame so boxWhere can locate ink by its pixel colours.
class RichLabelTest : public engine_testing::LargeFrameTest<256, 128> {
protected:
    // A label standing from its bottom-left corner at (x, y).
    CCRichLabelTTF* show(CCRichLabelTTF* label, float x, float y) {
        EXPECT_NE(nullptr, label);
        // With anchor zero the position is the bottom-left corner, so ink boxes compare directly
        // with x and y.
        label->setAnchorPoint(CCPointZero);
        label->setPosition(x, y);
        scene->addChild(label);
        return label;
    }
};

// One way of building a label, with the alignments, font and size it must end up with.
struct CreateCase {
    const char* name;
    // This is a plain function pointer, so the lambdas must not capture anything.
    CCRichLabelTTF* (*make)();
    CCTextAlignment horizontal;
    CCVerticalTextAlignment vertical;
    const char* font;
    float size;
};

TEST_F(RichLabelTest, CreateAndInitVariantsTakeTheirDefaults) {
    const CCSize dims(120, 40);
    // Static so that the captureless lambdas can still use the dimensions.
    static const CCSize sDims = dims;
    // create without an alignment defaults to centre, while initWithString defaults to left. An
    // empty or null font falls back to Helvetica, and vertical alignment defaults to top.
    const CreateCase cases[] = {
        {"create(3)", [] { return CCRichLabelTTF::create("a", "Arial", 20); }, kCCTextAlignmentCenter,
         kCCVerticalTextAlignmentTop, "Arial", 20},
        {"create(5)", [] { return CCRichLabelTTF::create("a", "Arial", 20, sDims, kCCTextAlignmentRight); },
         kCCTextAlignmentRight, kCCVerticalTextAlignmentTop, "Arial", 20},
        {"create(6)",
         [] {
             return CCRichLabelTTF::create("a", "Arial", 20, sDims, kCCTextAlignmentRight,
                                           kCCVerticalTextAlignmentBottom);
         },
         kCCTextAlignmentRight, kCCVerticalTextAlignmentBottom, "Arial", 20},
        {"create with an empty font", [] { return CCRichLabelTTF::create("a", "", 20); }, kCCTextAlignmentCenter,
         kCCVerticalTextAlignmentTop, "Helvetica", 20},
        {"create with a null font", [] { return CCRichLabelTTF::create("a", nullptr, 20); }, kCCTextAlignmentCenter,
         kCCVerticalTextAlignmentTop, "Helvetica", 20},
        {"initWithString(3)",
         [] {
             auto* label = new CCRichLabelTTF();
             EXPECT_TRUE(label->initWithString("a", "Arial", 20));
             // Autoreleased so the pool frees it just like the labels from create.
             label->autorelease();
             return label;
         },
         kCCTextAlignmentLeft, kCCVerticalTextAlignmentTop, "Arial", 20},
        {"initWithString(5)",
         [] {
             auto* label = new CCRichLabelTTF();
             EXPECT_TRUE(label->initWithString("a", "Arial", 20, sDims, kCCTextAlignmentCenter));
             label->autorelease();
             return label;
         },
         kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop, "Arial", 20},
        {"initWithString with a null font",
         [] {
             auto* label = new CCRichLabelTTF();
             EXPECT_TRUE(label->initWithString("a", nullptr, 20));
             label->autorelease();
             return label;
         },
         kCCTextAlignmentLeft, kCCVerticalTextAlignmentTop, "Helvetica", 20},
    };
    for (const CreateCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCRichLabelTTF* label = c.make();
        ASSERT_NE(nullptr, label);
        EXPECT_EQ(c.horizontal, label->getHorizontalAlignment());
        EXPECT_EQ(c.vertical, label->getVerticalAlignment());
        EXPECT_STREQ(c.font, label->getFontName());
        EXPECT_FLOAT_EQ(c.size, label->getFontSize());
        EXPECT_STREQ("a", static_cast<CCLabelProtocol*>(label)->getString());
    }
    // The no-argument create has empty text, zero dimensions and no texture.
    CCRichLabelTTF* empty = CCRichLabelTTF::create();
    ASSERT_NE(nullptr, empty);
    EXPECT_STREQ("", empty->getString());
    EXPECT_TRUE(empty->getDimensions().equals(CCSizeZero));
    EXPECT_EQ(nullptr, empty->getTexture());
}

TEST_F(RichLabelTest, SizeIsTheTextEnginesMeasure) {
    CCRichLabelTTF* label = CCRichLabelTTF::create("Hello [b]world[/b]", "Helvetica", 20);
    ASSERT_NE(nullptr, label->getTexture());
    const text::Size plain = measure("Hello world", "Helvetica", 20);
    // Bold is a little wider; the height is the line's.
    EXPECT_GE(label->getContentSize().width, std::ceil(plain.width) - 1);
    EXPECT_LT(label->getContentSize().width, plain.width * 1.2);
    // The height is the ceiling of the measured line height, within one pixel.
    EXPECT_NEAR(std::ceil(plain.height), label->getContentSize().height, 1);
    EXPECT_TRUE(label->getTexture()->hasPremultipliedAlpha());

    // Twice the pixels per point: the texture at twice the size, the content
    // size in points.
    ScaleFactor scale(2);
    // At scale 2 a 20-point label renders with 40-pixel glyphs, so the texture is checked against
    // the size-40 measure and the content size is half its pixels.
    CCRichLabelTTF* sharp = CCRichLabelTTF::create("Hello", "Helvetica", 20);
    const text::Size need = measure("Hello", "Helvetica", 40);
    EXPECT_NEAR(std::ceil(need.width), sharp->getTexture()->getPixelsWide(), 1);
    EXPECT_NEAR(std::ceil(need.height), sharp->getTexture()->getPixelsHigh(), 1);
    EXPECT_FLOAT_EQ(sharp->getTexture()->getPixelsWide() / 2.0f, sharp->getContentSize().width);
    EXPECT_FLOAT_EQ(sharp->getTexture()->getPixelsHigh() / 2.0f, sharp->getContentSize().height);
}

TEST_F(RichLabelTest, AnEmptyTextHasNoTextureUntilATextIsSet) {
    // Scale 2 makes the later check distinct: 30 points render as a 60-pixel font.
    ScaleFactor scale(2);
    CCRichLabelTTF* label = CCRichLabelTTF::create("", "Arial", 20);
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(nullptr, label->getTexture());
    EXPECT_TRUE(label->getContentSize().equals(CCSizeZero));
    // Settings only store while the text is empty.
    label->setFontSize(30);
    // Setting and then clearing the dimensions leaves them zero, so the later render is
    // unconstrained.
    label->setDimensions(CCSize(10, 10));
    label->setDimensions(CCSizeZero);
    label->setHorizontalAlignment(kCCTextAlignmentRight);
    // No setting creates a texture while the text is empty.
    EXPECT_EQ(nullptr, label->getTexture());
    // The next text renders at 30 points, 60 pixels.
    label->setString("Ag");
    ASSERT_NE(nullptr, label->getTexture());
    // The height matches the measure at 60 pixels, which is 30 points times scale 2.
    EXPECT_NEAR(std::ceil(measure("Ag", "Arial", 60).height), label->getTexture()->getPixelsHigh(), 1);

    // The same text again renders nothing.
    CCTexture2D* texture = label->getTexture();
    // Retained so the pointer stays valid for the comparison even if setString were to release the
    // texture.
    texture->retain();
    label->setString("Ag");
    // The same pointer shows that nothing was rendered again.
    EXPECT_EQ(texture, label->getTexture());
    texture->release();

    // Null is the empty text, which drops the texture.
    label->setString(nullptr);
    EXPECT_STREQ("", label->getString());
    EXPECT_EQ(nullptr, label->getTexture());
    EXPECT_TRUE(label->getContentSize().equals(CCSizeZero));
}

TEST_F(RichLabelTest, FontNames) {
    CCRichLabelTTF* label = CCRichLabelTTF::create("Ag", "Arial", 20);
    const CCSize arial = label->getContentSize();
    // Null is ignored; a name no font has renders nothing.
    label->setFontName(nullptr);
    // A null name leaves the previous name in place.
    EXPECT_STREQ("Arial", label->getFontName());
    label->setFontName("No Such Font");
    EXPECT_STREQ("No Such Font", label->getFontName());
    // An unknown name is still stored, but there is no texture and the size drops to zero.
    EXPECT_EQ(nullptr, label->getTexture());
    EXPECT_TRUE(label->getContentSize().equals(CCSizeZero));
    // A path names the font by its file's name.
    label->setFontName("fonts/Arial.ttf");
    ASSERT_NE(nullptr, label->getTexture());
    // Equal content sizes show that the path picked the same face as "Arial".
    EXPECT_TRUE(label->getContentSize().equals(arial));
}

TEST_F(RichLabelTest, AlignmentPlacesTheInkInsideTheDimensions) {
    const CCSize dims(200, 100);
    // The label stands at (20, 10) with 200 by 100 dimensions, so its ink must stay within x 20 to
    // 220 and y 10 to 110.
    CCRichLabelTTF* label = show(CCRichLabelTTF::create("Ag", "Helvetica", 30, dims, kCCTextAlignmentLeft), 20, 10);
    const text::Size need = measure("Ag", "Helvetica", 30);
    // The free room is the dimensions less the ceiling of the measured text, and the alignment
    // decides how it is split.
    const double freeX = dims.width - std::ceil(need.width);
    const double freeY = dims.height - std::ceil(need.height);
    const CCTextAlignment horizontal[] = {kCCTextAlignmentLeft, kCCTextAlignmentCenter, kCCTextAlignmentRight};
    const CCVerticalTextAlignment vertical[] = {kCCVerticalTextAlignmentTop, kCCVerticalTextAlignmentCenter,
                                                kCCVerticalTextAlignmentBottom};
    // ink[h][v] is the box of pixels with red above 64 for horizontal choice h and vertical choice
    // v.
    GLBox ink[3][3];
    for (int h = 0; h < 3; ++h) {
        for (int v = 0; v < 3; ++v) {
            label->setHorizontalAlignment(horizontal[h]);
            label->setVerticalAlignment(vertical[v]);
            drawLarge();
            ink[h][v] = boxWhere([](const Pixel& p) { return p.r > 64; });
            SCOPED_TRACE(testing::Message() << "h " << h << " v " << v << " ink " << ink[h][v]);
            // The dimensions fix the content size whatever the alignment.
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
        // Left-aligned ink starts within 4 pixels of the label's left edge.
        EXPECT_LT(ink[0][v].left - 20, 4);
        // Centre moves the ink by half the free width and right by all of it; for example, 140
        // free pixels give shifts of 70 and 140. The tolerance of 1.5 covers rounding.
        EXPECT_NEAR(freeX / 2, ink[1][v].left - ink[0][v].left, 1.5);
        EXPECT_NEAR(freeX, ink[2][v].left - ink[0][v].left, 1.5);
    }
    for (int h = 0; h < 3; ++h) {
        SCOPED_TRACE(h);
        // Top and bottom differ by the whole free height, and top and centre differ by its
        // truncated half, so a free height of 63 gives 31.
        EXPECT_NEAR(freeY, ink[h][0].top - ink[h][2].top, 1);
        EXPECT_NEAR(std::trunc(freeY / 2), ink[h][0].top - ink[h][1].top, 1);
    }
    // A vertical value that is none of the three renders nothing.
    label->setVerticalAlignment(static_cast<CCVerticalTextAlignment>(5));
    // An unknown vertical value leaves the label without a texture.
    EXPECT_EQ(nullptr, label->getTexture());
}

TEST_F(RichLabelTest, ColourTagsAndTheFillColour) {
    CCRichLabelTTF* label =
        show(CCRichLabelTTF::create("[color=FF00FF00]Hi[/color] HH", "Helvetica", 40, CCSizeZero, kCCTextAlignmentLeft),
             10, 20);
    // The fill colour reaches only the text outside the colour tag; the tagged "Hi" keeps its
    // opaque green, FF00FF00 in AARRGGBB.
    label->setFontFillColor(ccc3(255, 0, 0));
    drawLarge();
    // Green means strong green with little red; the red box is the opposite.
    const GLBox green = boxWhere([](const Pixel& p) { return p.g > 128 && p.r < 32; });
    const GLBox red = boxWhere([](const Pixel& p) { return p.r > 128 && p.g < 32; });
    ASSERT_FALSE(green.empty());
    ASSERT_FALSE(red.empty());
    // The green ink ends before the red ink begins.
    EXPECT_LT(green.right, red.left);
    // The red ink starts after the measured width of "Hi " from the label's left edge at 10,
    // within 4 pixels.
    EXPECT_NEAR(10 + measure("Hi ", "Helvetica", 40).width, red.left, 4);
}

TEST_F(RichLabelTest, StrokeAndShadowTakeRoomAndTheUpdateFlagDefers) {
    CCRichLabelTTF* label = show(CCRichLabelTTF::create("HH", "Helvetica", 40), 20, 20);
    label->setFontFillColor(ccc3(255, 0, 0));
    const CCSize plain = label->getContentSize();

    // Stored only, then shown by the next call that renders.
    label->enableStroke(ccc3(0, 255, 0), 2.2f, false);
    // With the update flag false the stroke is only stored, so the size is unchanged.
    EXPECT_TRUE(label->getContentSize().equals(plain));
    label->enableStroke(ccc3(0, 255, 0), 2.2f);
    // The default flag renders again, and the 2.2 stroke grows the label by 3 in each direction.
    EXPECT_FLOAT_EQ(plain.width + 3, label->getContentSize().width);
    EXPECT_FLOAT_EQ(plain.height + 3, label->getContentSize().height);
    drawLarge();
    // Green stroke pixels now appear around the red fill.
    EXPECT_FALSE(boxWhere([](const Pixel& p) { return p.g > 128 && p.r < 64; }).empty());

    // A shadow (3, -4) with the stroke: pads 3 and 4, the text 4 higher.
    label->enableShadow(CCSize(3, -4), static_cast<int>(0xFF0000FF), 0);
    EXPECT_FLOAT_EQ(plain.width + 3, label->getContentSize().width);
    EXPECT_FLOAT_EQ(plain.height + 4, label->getContentSize().height);
    ASSERT_NE(nullptr, richTexture(label));
    // The padding's y of 4 lifts the text above the texture's bottom to make room for the shadow
    // thrown downward.
    EXPECT_FLOAT_EQ(4, richTexture(label)->getShadowStrokePadding().y);
    drawLarge();
    const GLBox text = boxWhere([](const Pixel& p) { return p.r > 200; });
    const GLBox shadow = boxWhere([](const Pixel& p) { return p.b > 200 && p.r < 32 && p.g < 32; });
    ASSERT_FALSE(shadow.empty());
    // The shadow lies to the right of and below the text, following the offset (3, -4).
    EXPECT_GT(shadow.right, text.right);
    EXPECT_LT(shadow.bottom, text.bottom);

    // With the flag false both removals are only stored, so the size stays at plain + 4.
    label->disableStroke(false);
    label->disableShadow(false);
    EXPECT_FLOAT_EQ(plain.height + 4, label->getContentSize().height);
    // This call renders and applies both stored removals, so the size returns to plain.
    label->disableShadow();
    EXPECT_TRUE(label->getContentSize().equals(plain));
}

TEST_F(RichLabelTest, ShadowColourIsAARRGGBB) {
    // A white background means a missing shadow shows no green at all.
    CCDirector::sharedDirector()->setClearColor(1, 1, 1, 1);
    CCRichLabelTTF* label = show(CCRichLabelTTF::create("HH", "Helvetica", 40), 20, 20);
    label->setFontFillColor(ccc3(0, 0, 0));
    // Fully transparent green casts nothing; opaque green does.
    label->enableShadow(CCSize(6, -6), 0x0000FF00, 0);
    drawLarge();
    auto greenInk = [this] { return boxWhere([](const Pixel& p) { return p.g > 200 && p.r < 64; }); };
    EXPECT_TRUE(greenInk().empty());
    // The cast is needed because the parameter is an int and 0xFF00FF00 is above INT_MAX.
    label->enableShadow(CCSize(6, -6), static_cast<int>(0xFF00FF00u), 0);
    drawLarge();
    EXPECT_FALSE(greenInk().empty());
}

TEST_F(RichLabelTest, TheNodeColourNeverTintsTheLabel) {
    CCRichLabelTTF* label = CCRichLabelTTF::create("Hi", "Helvetica", 20);
    const ccColor4B white = ccc4(255, 255, 255, 255);
    // The node colour is ignored: the colour stays white and the quad's vertex colours stay 255.
    label->setColor(ccc3(255, 0, 0));
    EXPECT_TRUE(ccc3BEqual(ccc3(255, 255, 255), label->getColor()));
    EXPECT_EQ(white.g, label->getQuad().tl.colors.g);
    // The start colour setter is ignored as well.
    label->setStartColor(ccc3(0, 255, 0));
    EXPECT_TRUE(ccc3BEqual(ccc3(255, 255, 255), label->getStartColor()));
    // The gradient still sets its start colour.
    label->setColor(ccc4(255, 0, 0, 255), ccc4(0, 0, 255, 255), ccp(0, -1));
    EXPECT_TRUE(ccc3BEqual(ccc3(255, 0, 0), label->getStartColor()));
    EXPECT_EQ(255, label->getQuad().tl.colors.r);
    EXPECT_EQ(0, label->getQuad().tl.colors.b);
    EXPECT_EQ(255, label->getQuad().bl.colors.b);
}

TEST_F(RichLabelTest, SizesThatCannotRenderGiveNoTexture) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    CCRichLabelTTF* label = CCRichLabelTTF::create("Ag", "Helvetica", 20);
    // Beyond the texture limit, or not finite.
    label->setDimensions(CCSize(1e9f, 10));
    // A width of 1e9 is beyond the texture limit, so no texture is made.
    EXPECT_EQ(nullptr, label->getTexture());
    label->setDimensions(CCSize(inf, inf));
    EXPECT_EQ(nullptr, label->getTexture());
    label->setDimensions(CCSize(nan, nan));
    // NaN fails every comparison, so a NaN dimension sets no limit and the label still renders.
    ASSERT_NE(nullptr, label->getTexture());  // NaN constrains nothing
    label->setDimensions(CCSizeZero);
    label->setFontSize(1e30f);
    // A font size of 1e30 cannot fit any texture.
    EXPECT_EQ(nullptr, label->getTexture());
    // NaN is no size: the system size.
    label->setFontSize(nan);
    EXPECT_NE(nullptr, label->getTexture());
    label->setFontSize(20);
    label->enableStroke(ccc3(0, 0, 0), nan);
    label->enableShadow(CCSize(nan, 2), 0, nan);
    // A NaN stroke size, shadow offset or blur still leaves a texture.
    EXPECT_NE(nullptr, label->getTexture());
    // A shadow thrown infinitely far would need an infinite texture.
    label->enableShadow(CCSize(0, inf), 0, 0);
    // Restoring a finite shadow offset is not enough; an infinite one removes the texture again.
    EXPECT_EQ(nullptr, label->getTexture());
}

}  // namespace
