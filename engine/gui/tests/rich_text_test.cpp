// Rich text laid out headless: runs, images and nodes on lines, runs split
// by whole characters at the widget's width, lines top-down with the
// vertical space between, colour and opacity per element, and the element
// list's edits. Expected places are worked from the labels' own sizes by a
// plain character-by-character fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/CCLabelTTF.h"
#include "engine/CCSprite.h"
#include "engine/gui/UIRichText.h"
#include "gl_test_support.h"
#include "temp_dir.h"

using namespace cocos2d;
using namespace cocos2d::ui;

namespace {

constexpr const char* kFont = "Helvetica";

struct Item {
    const char* text;  // null: a node of the size below
    float fontSize;
    CCSize nodeSize;
};

struct Placed {
    std::string text;
    CCPoint pos;
    CCSize size;
};

CCSize textSize(const std::string& text, float fontSize) {
    return CCLabelTTF::create(text.c_str(), kFont, fontSize)->getContentSize();
}

std::vector<size_t> starts(const std::string& text) {
    std::vector<size_t> s;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) s.push_back(i);
    }
    s.push_back(text.size());
    return s;
}

// The layout by definition: pieces filled one character at a time.
std::vector<Placed> expectedLayout(const std::vector<Item>& items, float width, float height, bool ignore, float space,
                                   unsigned int* lines) {
    std::vector<std::vector<Placed>> rows(1);
    float left = width;
    auto put = [&](const std::string& text, const CCSize& size) {
        rows.back().push_back(Placed{text, CCPointZero, size});
        left -= size.width;
    };
    auto newLine = [&] {
        rows.emplace_back();
        left = width;
    };
    for (const Item& item : items) {
        if (!item.text) {
            if (!ignore && item.nodeSize.width > left && !rows.back().empty()) newLine();
            put("", item.nodeSize);
            continue;
        }
        std::string rest = item.text;
        if (ignore || rest.empty()) {
            put(rest, textSize(rest, item.fontSize));
            continue;
        }
        while (!rest.empty()) {
            const std::vector<size_t> s = starts(rest);
            size_t fits = 0;
            for (size_t k = 1; k < s.size(); ++k) {
                if (textSize(rest.substr(0, s[k]), item.fontSize).width <= left) fits = k;
            }
            if (fits == 0 && rows.back().empty()) fits = 1;
            if (fits > 0) put(rest.substr(0, s[fits]), textSize(rest.substr(0, s[fits]), item.fontSize));
            if (fits == s.size() - 1) break;
            newLine();
            rest.erase(0, s[fits]);
        }
    }
    if (rows.size() > 1 && rows.back().empty()) rows.pop_back();
    float total = space * static_cast<float>(rows.size() - 1);
    float widest = 0;
    for (const auto& row : rows) {
        float h = 0;
        float w = 0;
        for (const Placed& p : row) {
            h = std::max(h, p.size.height);
            w += p.size.width;
        }
        total += h;
        widest = std::max(widest, w);
    }
    float top = ignore ? total : height;
    std::vector<Placed> out;
    for (auto& row : rows) {
        float h = 0;
        for (const Placed& p : row) h = std::max(h, p.size.height);
        float x = 0;
        for (Placed& p : row) {
            p.pos = CCPoint(x, top - h);
            x += p.size.width;
            out.push_back(p);
        }
        top -= h + space;
    }
    *lines = static_cast<unsigned int>(rows.size());
    (void)widest;
    return out;
}

class RichTextTest : public engine_testing::HeadlessGLTest {
protected:
    static std::vector<Placed> placed(RichText* rich) {
        std::vector<Placed> out;
        CCArray* children = rich->getVirtualRenderer()->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            auto* node = static_cast<CCNode*>(children->objectAtIndex(i));
            auto* label = dynamic_cast<CCLabelTTF*>(node);
            out.push_back(Placed{label ? label->getString() : "", node->getPosition(), node->getContentSize()});
        }
        return out;
    }
};

struct LayoutCase {
    const char* name;
    std::vector<Item> items;
    float width;  // 0: the widget ignores its size
    float height;
    float space;
    unsigned int atLeastLines;
};

TEST_F(RichTextTest, ElementsAreLaidOutOnLinesByTheLabelsSizes) {
    const std::vector<LayoutCase> cases = {
        {"one line, size ignored", {{"Hello ", 20, {}}, {nullptr, 0, {10, 30}}, {"world", 12, {}}}, 0, 0, 4, 1},
        {"all fit, top aligned", {{"Ab", 20, {}}, {nullptr, 0, {8, 40}}}, 200, 60, 0, 1},
        {"a node that does not fit starts a line", {{"Ab", 20, {}}, {nullptr, 0, {60, 12}}}, 50, 80, 5, 2},
        {"a run split over lines", {{"The quick brown fox jumps over the lazy dog", 16, {}}}, 90, 120, 3, 3},
        {"a run split after a node", {{nullptr, 0, {30, 10}}, {"splitting here", 14, {}}}, 60, 90, 0, 2},
        {"whole UTF-8 characters",
         {{"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xC3\xBC", 18, {}}},
         25,
         200,
         2,
         2},
        {"narrower than a character: one a line", {{"WWW", 20, {}}}, 3, 100, 0, 3},
        {"a node wider than the widget keeps its line", {{nullptr, 0, {80, 10}}, {"x", 12, {}}}, 40, 40, 1, 2},
        {"an empty run", {{"", 12, {}}, {nullptr, 0, {5, 5}}}, 30, 30, 0, 1},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        RichText* rich = RichText::create();
        if (c.width > 0) {
            rich->ignoreContentAdaptWithSize(false);
            rich->setSize(CCSize(c.width, c.height));
        }
        rich->setVerticalSpace(c.space);
        for (const Item& item : c.items) {
            if (item.text) {
                rich->pushBackElement(RichElementText::create(0, ccWHITE, 255, item.text, kFont, item.fontSize));
            } else {
                CCNode* node = CCNode::create();
                node->setContentSize(item.nodeSize);
                rich->pushBackElement(RichElementCustomNode::create(0, ccWHITE, 255, node));
            }
        }
        rich->formatText();
        unsigned int lines = 0;
        const std::vector<Placed> want = expectedLayout(c.items, c.width, c.height, c.width <= 0, c.space, &lines);
        const std::vector<Placed> got = placed(rich);
        EXPECT_EQ(lines, rich->getLineCount());
        EXPECT_LE(c.atLeastLines, lines);
        ASSERT_EQ(want.size(), got.size());
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(want[i].text, got[i].text);
            EXPECT_FLOAT_EQ(want[i].pos.x, got[i].pos.x);
            EXPECT_FLOAT_EQ(want[i].pos.y, got[i].pos.y);
            EXPECT_FLOAT_EQ(want[i].size.width, got[i].size.width);
            EXPECT_FLOAT_EQ(want[i].size.height, got[i].size.height);
            if (c.width > 0 && got[i].text.size() > 1 && lines > 1) {
                EXPECT_LE(got[i].pos.x + got[i].size.width, c.width) << "a split piece stays inside";
            }
        }
        if (c.width <= 0) {
            float w = 0;
            float h = 0;
            for (const Placed& p : want) {
                w += p.size.width;
                h = std::max(h, p.size.height);
            }
            EXPECT_FLOAT_EQ(w, rich->getContentSize().width);
            EXPECT_FLOAT_EQ(h, rich->getContentSize().height);
            EXPECT_FLOAT_EQ(w, rich->getSize().width);
        } else {
            EXPECT_FLOAT_EQ(c.width, rich->getContentSize().width);
            EXPECT_FLOAT_EQ(c.height, rich->getContentSize().height);
        }
    }
}

TEST_F(RichTextTest, EachElementKeepsItsColourOpacityAndImage) {
    lumira_testing::TempDir dir;
    std::vector<unsigned char> rgba(12 * 7 * 4, 255);
    const std::string png = dir / "dot.png";
    ASSERT_TRUE(engine_testing::writePng(png, 12, 7, rgba));

    RichText* rich = RichText::create();
    rich->pushBackElement(RichElementText::create(1, ccc3(255, 0, 0), 128, "red", kFont, 12));
    rich->pushBackElement(RichElementImage::create(2, ccc3(0, 255, 0), 64, png.c_str()));
    rich->pushBackElement(RichElementImage::create(3, ccWHITE, 255, (dir / "missing.png").c_str()));
    CCSprite* sprite = CCSprite::create(png.c_str());
    rich->pushBackElement(RichElementCustomNode::create(4, ccc3(0, 0, 255), 32, sprite));
    rich->formatText();

    CCArray* children = rich->getVirtualRenderer()->getChildren();
    ASSERT_EQ(3u, children->count()) << "the missing image is left out";
    const ccColor3B colours[] = {ccc3(255, 0, 0), ccc3(0, 255, 0), ccc3(0, 0, 255)};
    const GLubyte opacities[] = {128, 64, 32};
    for (unsigned int i = 0; i < 3; ++i) {
        auto* rgba3 = dynamic_cast<CCRGBAProtocol*>(static_cast<CCNode*>(children->objectAtIndex(i)));
        ASSERT_NE(nullptr, rgba3);
        EXPECT_EQ(colours[i].r, rgba3->getColor().r);
        EXPECT_EQ(colours[i].g, rgba3->getColor().g);
        EXPECT_EQ(colours[i].b, rgba3->getColor().b);
        EXPECT_EQ(opacities[i], rgba3->getOpacity());
    }
    const CCSize image = static_cast<CCNode*>(children->objectAtIndex(1))->getContentSize();
    EXPECT_FLOAT_EQ(12, image.width);
    EXPECT_FLOAT_EQ(7, image.height);
    EXPECT_EQ(sprite, children->objectAtIndex(2));
}

TEST_F(RichTextTest, TheElementListIsEditedByPlaceAndRefusesBadPlacesAndNodes) {
    RichText* rich = RichText::create();
    auto text = [](const char* s) { return RichElementText::create(0, ccWHITE, 255, s, kFont, 12); };
    RichElement* b = text("b");
    rich->pushBackElement(b);
    rich->insertElement(text("a"), 0);
    rich->insertElement(text("c"), 2);
    rich->insertElement(text("x"), 4);   // past the end: refused
    rich->insertElement(text("x"), -1);  // refused
    rich->removeElement(3);              // refused
    EXPECT_EQ(3u, rich->getElementCount());
    rich->formatText();
    std::string order;
    for (const Placed& p : placed(rich)) order += p.text;
    EXPECT_EQ("abc", order);

    rich->removeElement(b);
    rich->removeElement(0);
    EXPECT_EQ(1u, rich->getElementCount());

    // A node drawn elsewhere, and the widget holding itself, are left out.
    CCNode* parent = CCNode::create();
    CCNode* owned = CCNode::create();
    parent->addChild(owned);
    rich->pushBackElement(RichElementCustomNode::create(0, ccWHITE, 255, owned));
    rich->pushBackElement(RichElementCustomNode::create(0, ccWHITE, 255, rich));
    rich->formatText();
    ASSERT_EQ(1u, placed(rich).size());
    EXPECT_EQ("c", placed(rich)[0].text);
    EXPECT_EQ(parent, owned->getParent());
    // Break the element's hold on the widget before it goes.
    rich->removeElement(2);
}

}  // namespace
