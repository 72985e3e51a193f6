// Links of the rich label, tapped through the view: one item per line
// segment at its rectangle behind the text, every segment of a link lit
// together, callbacks per link ordinal, callbacks that change the text or
// drop the label, links kept by every setter but the text, and callbacks let
// go of when the items or the label go.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/CCActionInstant.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCMenu.h"
#include "engine/CCTouchDispatcher.h"
#include "label_test_support.h"
#include "scale_factor.h"
#include "ui/CCRichLabelTTF.h"
#include "ui/CCTexture2D_richlabel.h"

using namespace cocos2d;
using engine_testing::near;
using engine_testing::Pixel;
using ui_testing::ScaleFactor;

namespace {

// Counts the calls of its callbacks and runs a hook in each.
class Clicks : public CCObject {
public:
    void hit() {
        ++count;
        if (onHit) onHit();
    }
    CCCallFunc* callback() { return CCCallFunc::create(this, callfunc_selector(Clicks::hit)); }

    int count = 0;
    std::function<void()> onHit;
};

// A label that tells when it is gone.
class WatchedLabel : public CCRichLabelTTF {
public:
    static WatchedLabel* create(const char* text, bool* gone) {
        auto* label = new WatchedLabel();
        label->initWithString(text, "Helvetica", 20);
        label->gone_ = gone;
        label->autorelease();
        return label;
    }
    ~WatchedLabel() override { *gone_ = true; }

private:
    bool* gone_ = nullptr;
};

// Link blocks in opaque colours under fully transparent text: every pixel
// of a block shows its colour.
constexpr const char* kTwoLinks =
    "[color=00000000]go [link bg=FF00C000 bg_click=FF0000C0]here[/link] or "
    "[link bg=FFC00000 bg_click=FFC0C000]there[/link][/color]";
constexpr const char* kWrappingLink =
    "[color=00000000][link bg=FF00C000 bg_click=FF0000C0]one two three four[/link][/color]";

class RichLabelLinks : public engine_testing::LargeFrameTest<256, 128> {
protected:
    void SetUp() override {
        LargeFrameTest::SetUp();
        drawLarge();  // the scene runs
        clicks = new Clicks();
    }
    void TearDown() override {
        for (int id = 0; id < 4; ++id) {
            float x = 0;
            float y = 0;
            view_->handleTouchesCancel(1, &id, &x, &y);
        }
        clicks->release();
        LargeFrameTest::TearDown();
    }

    CCRichLabelTTF* show(CCRichLabelTTF* label) {
        label->setAnchorPoint(CCPointZero);
        label->setPosition(kLeft, kBottom);
        scene->addChild(label);
        return label;
    }

    static CCNode* linkMenu(CCRichLabelTTF* label) { return label->getChildByTag(kCCRichLabelLinkMenuTag); }

    static std::vector<CCMenuItemColor*> items(CCRichLabelTTF* label) {
        std::vector<CCMenuItemColor*> out;
        CCNode* menu = linkMenu(label);
        if (!menu || !menu->getChildren()) return out;
        CCObject* child = nullptr;
        CCARRAY_FOREACH(menu->getChildren(), child) out.push_back(dynamic_cast<CCMenuItemColor*>(child));
        return out;
    }

    // The centre of an item in GL window points.
    static CCPoint centre(CCMenuItemColor* item) { return item->getParent()->convertToWorldSpace(item->getPosition()); }

    // Touch entry points take frame points, y down.
    using Entry = void (CCEGLViewProtocol::*)(int, int[], float[], float[]);
    void touch(Entry entry, const CCPoint& gl) {
        int id = 1;
        float x = gl.x;
        float y = kFrameHeight - gl.y;
        (view_->*entry)(1, &id, &x, &y);
    }
    void down(const CCPoint& p) { touch(&CCEGLViewProtocol::handleTouchesBegin, p); }
    void drag(const CCPoint& p) { touch(&CCEGLViewProtocol::handleTouchesMove, p); }
    void up(const CCPoint& p) { touch(&CCEGLViewProtocol::handleTouchesEnd, p); }
    void tap(const CCPoint& p) {
        down(p);
        up(p);
    }
    Pixel shownAt(const CCPoint& p) { return pixel(static_cast<int>(p.x), static_cast<int>(p.y)); }

    static constexpr float kLeft = 20;
    static constexpr float kBottom = 30;
    Clicks* clicks = nullptr;
};

TEST_F(RichLabelLinks, OneItemPerSegmentAtItsRectangleBehindTheText) {
    CCRichLabelTTF* label = show(CCRichLabelTTF::create(kTwoLinks, "Helvetica", 20));
    auto* texture = dynamic_cast<const CCTexture2D_richlabel*>(label->getTexture());
    ASSERT_NE(nullptr, texture);
    const std::vector<LinkMeta>& metas = texture->getLinkMetas();
    ASSERT_EQ(2u, metas.size());
    CCNode* menu = linkMenu(label);
    ASSERT_NE(nullptr, menu);
    EXPECT_NE(nullptr, dynamic_cast<CCMenu*>(menu));
    EXPECT_EQ(-1, menu->getZOrder());
    EXPECT_TRUE(menu->getPosition().equals(CCPointZero));
    const std::vector<CCMenuItemColor*> all = items(label);
    ASSERT_EQ(2u, all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        CCMenuItemColor* item = all[i];
        const LinkMeta& meta = metas[i];
        EXPECT_EQ(kCCRichLabelLinkItemTag + static_cast<int>(i), item->getTag());
        EXPECT_FLOAT_EQ(meta.x + meta.width / 2, item->getPositionX());
        EXPECT_FLOAT_EQ(meta.y + meta.height / 2, item->getPositionY());
        EXPECT_FLOAT_EQ(meta.width, item->getContentSize().width);
        EXPECT_FLOAT_EQ(meta.height, item->getContentSize().height);
        EXPECT_NE(nullptr, item->getStateListener());
        EXPECT_EQ(nullptr, item->getUserData());
    }
    // Normal colours, AARRGGBB to r, g, b, a.
    EXPECT_TRUE(ccc3BEqual(ccc3(0, 0xC0, 0), all[0]->getColor()));
    EXPECT_TRUE(ccc3BEqual(ccc3(0xC0, 0, 0), all[1]->getColor()));
    EXPECT_EQ(255, all[1]->getOpacity());

    drawLarge();
    EXPECT_TRUE(near({0, 0xC0, 0, 255}, shownAt(centre(all[0]))));
    EXPECT_TRUE(near({0xC0, 0, 0, 255}, shownAt(centre(all[1]))));
    // The blocks lie inside the label and cover nothing else.
    EXPECT_TRUE(near({0, 0, 0, 255}, shownAt(CCPoint(kLeft + 2, kBottom + 2))));

    // A text without links has no link menu.
    label->setString("plain");
    EXPECT_EQ(nullptr, linkMenu(label));
    label->setString(kTwoLinks);
    EXPECT_EQ(2u, items(label).size());
}

TEST_F(RichLabelLinks, PressingASegmentLightsTheWholeLink) {
    CCRichLabelTTF* label =
        show(CCRichLabelTTF::create(kWrappingLink, "Helvetica", 20, CCSize(90, 0), kCCTextAlignmentLeft));
    const std::vector<CCMenuItemColor*> segments = items(label);
    ASSERT_GE(segments.size(), 2u);
    for (CCMenuItemColor* item : segments) EXPECT_EQ(kCCRichLabelLinkItemTag, item->getTag());
    label->setLinkTarget(0, clicks->callback());
    const Pixel normal{0, 0xC0, 0, 255};
    const Pixel pressed{0, 0, 0xC0, 255};
    auto expectAll = [&](const Pixel& colour, bool selected) {
        drawLarge();
        for (CCMenuItemColor* item : segments) {
            EXPECT_EQ(selected, item->isSelected());
            EXPECT_TRUE(near(colour, shownAt(centre(item))));
        }
    };
    expectAll(normal, false);

    // Pressing the last segment lights the first too; leaving it puts both
    // back.
    down(centre(segments.back()));
    expectAll(pressed, true);
    drag(CCPoint(250, 120));
    expectAll(normal, false);
    drag(centre(segments.front()));
    expectAll(pressed, true);
    up(centre(segments.front()));
    expectAll(normal, false);
    EXPECT_EQ(1, clicks->count);
}

TEST_F(RichLabelLinks, CallbacksBelongToTheirLink) {
    CCRichLabelTTF* label = show(CCRichLabelTTF::create(kTwoLinks, "Helvetica", 20));
    const std::vector<CCMenuItemColor*> both = items(label);
    ASSERT_EQ(2u, both.size());
    CCCallFunc* callback = clicks->callback();
    label->setLinkTarget(1, callback);
    EXPECT_EQ(nullptr, both[0]->getUserData());
    EXPECT_EQ(callback, both[1]->getUserData());
    // The same callback again stays alive; ordinals without items and far
    // out of range change nothing.
    const unsigned int held = callback->retainCount();
    label->setLinkTarget(1, callback);
    label->setLinkTarget(2, callback);
    label->setLinkTarget(0x7FFFFFFF, callback);
    label->setLinkTarget(-0x7FFFFFFF - 1, callback);
    EXPECT_EQ(held, callback->retainCount());

    tap(centre(both[0]));  // no callback: nothing
    EXPECT_EQ(0, clicks->count);
    tap(centre(both[1]));
    EXPECT_EQ(1, clicks->count);
    label->setLinkTarget(1, nullptr);
    EXPECT_EQ(held - 1, callback->retainCount());
    tap(centre(both[1]));
    EXPECT_EQ(1, clicks->count);
}

TEST_F(RichLabelLinks, ACallbackMayChangeTheTextOrDropTheLabel) {
    bool gone = false;
    CCRichLabelTTF* label = show(WatchedLabel::create(kTwoLinks, &gone));
    const CCPoint second = centre(items(label)[1]);
    // The new text drops the items and their callbacks under the dispatch.
    clicks->onHit = [&] { label->setString("[link]new[/link] text"); };
    label->setLinkTarget(1, clicks->callback());
    tap(second);
    EXPECT_EQ(1, clicks->count);
    EXPECT_STREQ("[link]new[/link] text", label->getString());
    ASSERT_EQ(1u, items(label).size());
    EXPECT_EQ(nullptr, items(label)[0]->getUserData());

    // The callback of the new link removes the label, which nothing else
    // holds: it goes once the dispatch is over.
    clicks->onHit = [&] {
        label->removeFromParentAndCleanup(true);
        EXPECT_FALSE(gone);
    };
    label->setLinkTarget(0, clicks->callback());
    tap(centre(items(label)[0]));
    EXPECT_EQ(2, clicks->count);
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_TRUE(gone);
}

TEST_F(RichLabelLinks, OnlyATextChangeRebuildsTheLinks) {
    ScaleFactor scale(2);
    CCRichLabelTTF* label = show(CCRichLabelTTF::create(kTwoLinks, "Helvetica", 20));
    const std::vector<CCMenuItemColor*> before = items(label);
    ASSERT_EQ(2u, before.size());
    for (CCMenuItemColor* item : before) item->retain();
    const CCPoint place = before[1]->getPosition();
    CCCallFunc* callback = clicks->callback();
    label->setLinkTarget(1, callback);

    // Other settings keep the items, their callbacks and rectangles; the
    // menu follows the text's place in the texture (pixels to points).
    label->setFontSize(30);
    label->enableShadow(CCSize(3, -4), 0, 0);
    label->setDimensions(CCSize(300, 60));
    label->setVerticalAlignment(kCCVerticalTextAlignmentBottom);
    EXPECT_EQ(before, items(label));
    EXPECT_EQ(callback, before[1]->getUserData());
    EXPECT_TRUE(place.equals(before[1]->getPosition()));
    auto* texture = dynamic_cast<const CCTexture2D_richlabel*>(label->getTexture());
    ASSERT_NE(nullptr, texture);
    const CCPoint offset = texture->getShadowStrokePadding();
    EXPECT_LT(offset.y, 0);  // bottom of the 60 points, 8 pixels up for the shadow
    EXPECT_FLOAT_EQ(offset.x / 2, linkMenu(label)->getPositionX());
    EXPECT_FLOAT_EQ(offset.y / 2, linkMenu(label)->getPositionY());

    // A new text: new items without callbacks; the old ones let go of
    // theirs, of the synchroniser and of nothing else.
    const unsigned int held = callback->retainCount();
    label->setString(kWrappingLink);
    EXPECT_EQ(held - 1, callback->retainCount());
    EXPECT_EQ(nullptr, before[1]->getUserData());
    EXPECT_EQ(nullptr, before[1]->getStateListener());
    EXPECT_EQ(nullptr, before[1]->getParent()->getParent());  // the old menu is off the label
    for (CCMenuItemColor* item : items(label)) EXPECT_EQ(nullptr, item->getUserData());
    for (CCMenuItemColor* item : before) item->release();
}

TEST_F(RichLabelLinks, CallbacksGoWithTheItemsOrTheLabel) {
    CCCallFunc* callback = clicks->callback();
    callback->retain();
    CCPoolManager::sharedPoolManager()->pop();
    const unsigned int own = callback->retainCount();

    // A script that removes the link menu itself.
    CCRichLabelTTF* label = show(CCRichLabelTTF::create(kTwoLinks, "Helvetica", 20));
    label->setLinkTarget(0, callback);
    label->setLinkTarget(1, callback);
    EXPECT_EQ(own + 2, callback->retainCount());
    label->removeChildByTag(kCCRichLabelLinkMenuTag, true);
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(own, callback->retainCount());

    // The label goes while an item lives on: the item keeps no callback, no
    // listener and no target.
    bool gone = false;
    label = show(WatchedLabel::create(kTwoLinks, &gone));
    label->setLinkTarget(0, callback);
    CCMenuItemColor* kept = items(label)[0];
    kept->retain();
    label->removeFromParentAndCleanup(true);
    CCPoolManager::sharedPoolManager()->pop();
    ASSERT_TRUE(gone);
    EXPECT_EQ(own, callback->retainCount());
    EXPECT_EQ(nullptr, kept->getUserData());
    EXPECT_EQ(nullptr, kept->getStateListener());
    kept->activate();
    EXPECT_EQ(0, clicks->count);
    kept->release();
    callback->release();
}

}  // namespace
