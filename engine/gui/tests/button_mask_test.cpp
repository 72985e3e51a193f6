// The button's hit mask: which points of a masked button hit, for masks of
// every shape, plain and encrypted, and the files that are no mask.
#include <gtest/gtest.h>

#include <string>

#include "crypto/xxtea.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/gui/UIButton.h"
#include "temp_dir.h"
#include "xxtea_encrypt.h"

using namespace cocos2d;
using namespace cocos2d::ui;

namespace {

// Header (width, height little-endian) and the bit bytes.
std::string mask(unsigned width, unsigned height, const std::string& bits) {
    std::string bytes;
    bytes += static_cast<char>(width & 0xff);
    bytes += static_cast<char>(width >> 8);
    bytes += static_cast<char>(height & 0xff);
    bytes += static_cast<char>(height >> 8);
    return bytes + bits;
}

class ButtonMaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        CCFileCrypto::sharedFileCrypto()->setXXTEAKeyAndSign(crypto::configuredKey(), 6, crypto::configuredSign(), 4);
    }
    void TearDown() override {
        CCFileCrypto::sharedFileCrypto()->cleanupXXTEAKeyAndSign();
        CCPoolManager::sharedPoolManager()->pop();
    }

    // A button of the size whose bottom left corner is at (10, 10).
    static Button* button(float width, float height) {
        Button* b = Button::create();
        b->ignoreContentAdaptWithSize(false);
        b->setSize(CCSize(width, height));
        b->setAnchorPoint(CCPointZero);
        b->setPosition(CCPoint(10, 10));
        return b;
    }

    lumira_testing::TempDir dir;
};

TEST_F(ButtonMaskTest, BitsAddressRowsFromTheTopLeastSignificantFirst) {
    struct Point {
        float x, y;  // from the button's bottom left corner
        bool hits;
    };
    struct Case {
        const char* what;
        std::string file;
        float width, height;
        std::vector<Point> points;
    } cases[] = {
        {"4 x 2, byte 0x0F: the top row",
         mask(4, 2, "\x0f"),
         4,
         2,
         {{0.5f, 1.5f, true},
          {3.5f, 1.5f, true},
          {0.5f, 0.5f, false},
          {3.5f, 0.5f, false},
          // the bottom left corner reads row 1, column 0
          {0, 0, false},
          {0, 1, true}}},
        {"3 x 3: bit 4 (byte 4, bit 4) and bit 8 (byte 5, bit 0)",
         mask(3, 3, std::string("\x10\x01", 2)),
         3,
         3,
         {{1.5f, 1.5f, true}, {2.5f, 0.5f, true}, {0.5f, 0.5f, false}, {0.5f, 2.5f, false}, {2.5f, 2.5f, false}}},
        {"all set: the top and right edges do not hit",
         mask(2, 2, "\x0f"),
         2,
         2,
         {{0, 0, true}, {1.9f, 1.9f, true}, {2, 1, false}, {1, 2, false}}},
        {"the mask is not scaled to the widget",
         mask(2, 2, "\x0f"),
         4,
         4,
         {{1, 1, true}, {3, 3, false}, {1, 3, false}}},
        {"zero-sized: nothing hits", mask(0, 0, ""), 4, 2, {{1, 1, false}, {0, 0, false}}},
        {"encrypted",
         crypto_testing::encryptConfigured(mask(4, 2, "\x0f")),
         4,
         2,
         {{0.5f, 1.5f, true}, {0.5f, 0.5f, false}}},
        // Not a mask: the whole rectangle hits.
        {"short: bits missing", mask(4, 2, ""), 4, 2, {{0.5f, 0.5f, true}, {0.5f, 1.5f, true}}},
        {"short: 9 x 1 needs two bytes", mask(9, 1, "\xff"), 9, 1, {{8.5f, 0.5f, true}, {0.5f, 0.5f, true}}},
        {"short: half a header", std::string("\x04\x00", 2), 4, 2, {{0.5f, 0.5f, true}}},
        {"undecryptable",
         crypto_testing::encryptFile(mask(4, 2, "\x00"), "zzzzzz", crypto::configuredSign()),
         4,
         2,
         {{0.5f, 0.5f, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lumira_testing::writeFile(dir / "mask.bin", c.file);
        Button* b = button(c.width, c.height);
        b->loadTextureMask("mask.bin");
        for (const Point& p : c.points) {
            EXPECT_EQ(p.hits, b->hitTest(CCPoint(10 + p.x, 10 + p.y))) << "at " << p.x << ", " << p.y;
        }
        // Outside the rectangle nothing hits, mask or not.
        EXPECT_FALSE(b->hitTest(CCPoint(9.5f, 10.5f)));
    }
}

TEST_F(ButtonMaskTest, TheMaskFollowsTheAnchor) {
    lumira_testing::writeFile(dir / "mask.bin", mask(4, 2, "\x0f"));
    Button* b = button(4, 2);
    b->setAnchorPoint(CCPoint(0.5f, 0.5f));
    b->setPosition(CCPoint(10, 10));
    b->loadTextureMask("mask.bin");
    // x 8..12, y 9..11: the top row is y 10..11.
    EXPECT_TRUE(b->hitTest(CCPoint(8.5f, 10.5f)));
    EXPECT_FALSE(b->hitTest(CCPoint(8.5f, 9.5f)));
}

TEST_F(ButtonMaskTest, MissingFilesAndReplacements) {
    lumira_testing::writeFile(dir / "top.bin", mask(4, 2, "\x0f"));
    lumira_testing::writeFile(dir / "bottom.bin", mask(4, 2, "\xf0"));
    Button* b = button(4, 2);
    const CCPoint top(10.5f, 11.5f);
    const CCPoint bottom(10.5f, 10.5f);
    b->loadTextureMask("top.bin");
    EXPECT_TRUE(b->hitTest(top));
    EXPECT_FALSE(b->hitTest(bottom));
    // A second mask replaces the first.
    b->loadTextureMask("bottom.bin");
    EXPECT_FALSE(b->hitTest(top));
    EXPECT_TRUE(b->hitTest(bottom));
    // A clone starts without one.
    auto* copy = dynamic_cast<Button*>(b->clone());
    ASSERT_NE(nullptr, copy);
    EXPECT_FALSE(copy->hasTextureMask());
    EXPECT_TRUE(copy->hitTest(top));
    // A missing file or no name leaves the button without a mask.
    b->loadTextureMask("missing.bin");
    EXPECT_FALSE(b->hasTextureMask());
    EXPECT_TRUE(b->hitTest(top));
    b->loadTextureMask("bottom.bin");
    b->loadTextureMask(nullptr);
    EXPECT_FALSE(b->hasTextureMask());
    EXPECT_TRUE(b->hitTest(top));
}

}  // namespace
