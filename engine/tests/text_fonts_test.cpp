// Font lookup: exact names, aliases, traits and bundle fonts.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/text/text_engine.h"
#include "text_test_support.h"

namespace {

using cocos2d::text::Face;
using cocos2d::text::sharedTextEngine;
using cocos2d::text::shutdownTextEngine;

struct LookupCase {
    const char* name;
    std::optional<Face> expected;
};

TEST(TextFonts, NamesResolveExactlyOrNotAtAll) {
    const Face sans{"Liberation Sans", false, false};
    const Face hei{"WenQuanYi Micro Hei", false, false};
    const LookupCase cases[] = {
        // family, full and PostScript names, in any letter case
        {"Liberation Sans", sans},
        {"liberation SANS", sans},
        {"Liberation Sans Bold", Face{"Liberation Sans", true, false}},
        {"LiberationSans-BoldItalic", Face{"Liberation Sans", true, true}},
        {"Liberation Serif Italic", Face{"Liberation Serif", false, true}},
        {"LiberationMono", Face{"Liberation Mono", false, false}},
        {"WenQuanYi Micro Hei", hei},
        {"文泉驿微米黑", Face{"文泉驿微米黑", false, false}},
        {"WenQuanYi Micro Hei Mono", Face{"WenQuanYi Micro Hei Mono", false, false}},
        // the names scripts use
        {"Helvetica", sans},
        {"Arial", sans},
        {"Helvetica-Bold", Face{"Liberation Sans", true, false}},
        {"Arial-BoldItalicMT", Face{"Liberation Sans", true, true}},
        {"Thonburi", hei},
        {"", sans},
        // what fontconfig would answer with a look-alike
        {"No Such Font", std::nullopt},
        {"Liberation", std::nullopt},
        {"sans-serif", std::nullopt},
        {"Liberation Sans ", std::nullopt},
        {"Marker Felt", std::nullopt},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Face> face = sharedTextEngine().findFont(c.name);
        ASSERT_EQ(c.expected.has_value(), face.has_value());
        if (face) {
            EXPECT_EQ(c.expected->family, face->family);
            EXPECT_EQ(c.expected->bold, face->bold);
            EXPECT_EQ(c.expected->italic, face->italic);
        }
    }
}

TEST(TextFonts, LabelsFallBackToTheDefaultFace) {
    EXPECT_EQ(sharedTextEngine().defaultFace(), sharedTextEngine().labelFace("No Such Font"));
    EXPECT_EQ((Face{"Liberation Sans", false, false}), sharedTextEngine().defaultFace());
    EXPECT_EQ((Face{"Liberation Sans", true, false}), sharedTextEngine().labelFace("Liberation Sans Bold"));
}

// A name that matches no font says once, in one line, which face labels use.
TEST(TextFonts, AnUnknownNameNamesTheFaceUsedOnce) {
    struct Case {
        const char* name;
        std::string line;  // what the lookup prints
    };
    const Case cases[] = {
        {"No Such Face", "text: no font named 'No Such Face'; labels use 'Liberation Sans' instead\n"},
        {"No Such Face", ""},
        {"no such face", "text: no font named 'no such face'; labels use 'Liberation Sans' instead\n"},
        {"Marker Felt", "text: no font named 'Marker Felt'; labels use 'Liberation Sans' instead\n"},
        {"Arial", ""},
        {"Liberation Sans Bold", ""},
        {"", ""},
    };
    shutdownTextEngine();  // a new engine has named no face yet
    sharedTextEngine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        sharedTextEngine().labelFace(c.name);
        EXPECT_EQ(c.line, ::testing::internal::GetCapturedStderr());
    }
}

TEST(TextFonts, TraitsExistOnlyWhereTheFamilyHasTheFace) {
    struct Case {
        Face face;
        bool bold;
        bool italic;
        std::optional<Face> expected;
    };
    const Case cases[] = {
        {{"Liberation Sans", false, false}, true, false, Face{"Liberation Sans", true, false}},
        {{"Liberation Sans", false, false}, false, true, Face{"Liberation Sans", false, true}},
        {{"Liberation Sans", true, false}, false, true, Face{"Liberation Sans", true, true}},
        {{"Liberation Sans", true, false}, true, false, Face{"Liberation Sans", true, false}},
        {{"WenQuanYi Micro Hei", false, false}, true, false, std::nullopt},
        {{"WenQuanYi Micro Hei", false, false}, false, true, std::nullopt},
        {{"No Such Font", false, false}, true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face.family + (c.bold ? " +bold" : "") + (c.italic ? " +italic" : ""));
        std::optional<Face> face = sharedTextEngine().withTraits(c.face, c.bold, c.italic);
        ASSERT_EQ(c.expected.has_value(), face.has_value());
        if (face) {
            EXPECT_EQ(*c.expected, *face);
        }
    }
}

TEST(TextFonts, BundleFontsJoinTheProcessUntilShutdown) {
    lumira_testing::TempDir dir;
    engine_testing::writeBundleFont(dir / "fonts/TestBundleMono.ttf");
    lumira_testing::writeFile(dir / "fonts/readme.ttf", "not a font");

    EXPECT_FALSE(sharedTextEngine().findFont("TestBundle Mono"));
    EXPECT_FALSE(cocos2d::text::addFontFile(dir / "fonts/missing.ttf"));
    EXPECT_FALSE(cocos2d::text::addFontFile(dir / "fonts/readme.ttf"));
    EXPECT_EQ(1, cocos2d::text::addFontDirectory(dir / "fonts"));

    const Face bundled{"TestBundle Mono", false, false};
    for (const char* name : {"TestBundle Mono", "testbundle mono", "TestBundleMono"}) {
        SCOPED_TRACE(name);
        std::optional<Face> face = sharedTextEngine().findFont(name);
        ASSERT_TRUE(face);
        EXPECT_EQ(bundled, *face);
    }
    // It draws: every glyph of a monospaced font advances alike.
    engine_testing::FontFile reference(engine_testing::kLiberationMono, 20);
    ASSERT_TRUE(reference.ok());
    {
        engine_testing::Rendered out = engine_testing::render(engine_testing::plain(u"iiWW", "TestBundle Mono"));
        EXPECT_NEAR(4 * reference.advance('W'), out.need.width, 0.01);
        EXPECT_FALSE(out.ink().empty());
    }

    // Registered fonts last as long as the engine.
    shutdownTextEngine();
    EXPECT_FALSE(sharedTextEngine().findFont("TestBundle Mono"));
    EXPECT_TRUE(sharedTextEngine().findFont("Liberation Sans"));
}

TEST(TextFonts, FolderForFirstUseIsReadWhenTheEngineStarts) {
    lumira_testing::TempDir dir;
    engine_testing::writeBundleFont(dir / "fonts/TestBundleMono.ttf");
    const Face bundled{"TestBundle Mono", false, false};

    // Given before the engine exists: the engine is not made for it, and
    // finds the font once it is.
    shutdownTextEngine();
    cocos2d::text::addFontDirectoryOnFirstUse(dir / "fonts");
    EXPECT_FALSE(cocos2d::text::textEngineStarted());
    std::optional<Face> face = sharedTextEngine().findFont("TestBundle Mono");
    ASSERT_TRUE(face);
    EXPECT_EQ(bundled, *face);

    // Shutting down forgets it; a folder given while the engine runs joins
    // at once; one still waiting is forgotten too.
    shutdownTextEngine();
    EXPECT_FALSE(sharedTextEngine().findFont("TestBundle Mono"));
    cocos2d::text::addFontDirectoryOnFirstUse(dir / "fonts");
    EXPECT_TRUE(sharedTextEngine().findFont("TestBundle Mono"));
    shutdownTextEngine();
    cocos2d::text::addFontDirectoryOnFirstUse(dir / "fonts");
    shutdownTextEngine();
    EXPECT_FALSE(sharedTextEngine().findFont("TestBundle Mono"));
}

}  // namespace
