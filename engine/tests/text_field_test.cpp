// Text fields and the input method: attaching and detaching, typed text and
// backward deletes through the dispatcher, line feeds, a delegate's
// refusals, multibyte characters, secure entry and the placeholder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCIMEDispatcher.h"
#include "engine/CCTextFieldTTF.h"
#include "gl_test_support.h"
#include "platform/keyboard_ime.h"

using namespace cocos2d;
using engine_testing::HeadlessGLTest;

namespace {

class TextFieldTest : public HeadlessGLTest {
protected:
    void TearDown() override {
        if (field) field->release();
        HeadlessGLTest::TearDown();
    }
    CCTextFieldTTF* make() {
        field = CCTextFieldTTF::textFieldWithPlaceHolder("name?", "Helvetica", 12);
        field->retain();
        return field;
    }
    static void type(const std::string& text) {
        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), static_cast<int>(text.size()));
    }
    CCTextFieldTTF* field = nullptr;
};

// Records what reaches it and refuses what it is told to.
struct Recorder : CCTextFieldDelegate {
    bool onTextFieldAttachWithIME(CCTextFieldTTF*) override {
        log.push_back("attach");
        return refuseAttach;
    }
    bool onTextFieldDetachWithIME(CCTextFieldTTF*) override {
        log.push_back("detach");
        return false;
    }
    bool onTextFieldInsertText(CCTextFieldTTF*, const char* text, int len) override {
        log.push_back("insert " + std::string(text, static_cast<size_t>(len)));
        return refuseInsert;
    }
    bool onTextFieldDeleteBackward(CCTextFieldTTF*, const char* text, int len) override {
        log.push_back("delete " + std::to_string(len) + " " + std::string(text, static_cast<size_t>(len)));
        return false;
    }
    std::vector<std::string> log;
    bool refuseAttach = false;
    bool refuseInsert = false;
};

TEST_F(TextFieldTest, TypedTextReachesOnlyTheAttachedField) {
    CCTextFieldTTF* f = make();
    type("lost");
    EXPECT_STREQ("", f->getString());
    EXPECT_STREQ("", CCIMEDispatcher::sharedDispatcher()->getContentText());
    ASSERT_TRUE(f->attachWithIME());
    type("h\xc3\xa9");  // h, e acute
    type("llo\nignored");
    EXPECT_STREQ("h\xc3\xa9llo", f->getString());
    EXPECT_EQ(5, f->getCharCount());
    EXPECT_FALSE(CCIMEDispatcher::sharedDispatcher()->hasAttachedDelegate()) << "a line feed detaches";
    ASSERT_TRUE(f->attachWithIME());
    for (int i = 0; i < 3; ++i) CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    EXPECT_STREQ("h\xc3\xa9", f->getString());
    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    EXPECT_STREQ("h", f->getString());
    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    EXPECT_STREQ("", f->getString());
    // Empty, it shows the placeholder.
    EXPECT_GT(f->getContentSize().width, 0);
    // Stray continuation bytes go at once, without reading before the text.
    f->setString("\x80\x80");
    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    EXPECT_STREQ("", f->getString());
    EXPECT_TRUE(f->detachWithIME());
    EXPECT_FALSE(f->detachWithIME());
}

TEST_F(TextFieldTest, TheDelegateSeesEachStepAndMayRefuse) {
    CCTextFieldTTF* f = make();
    Recorder recorder;
    f->setDelegate(&recorder);
    recorder.refuseAttach = true;
    EXPECT_FALSE(f->attachWithIME());
    recorder.refuseAttach = false;
    EXPECT_TRUE(f->attachWithIME());
    type("ab");
    recorder.refuseInsert = true;
    type("c");
    recorder.refuseInsert = false;
    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    type("\n");
    EXPECT_STREQ("a", f->getString());
    const std::vector<std::string> expected = {"attach",     "attach",    "insert ab", "insert c",
                                               "delete 1 b", "insert \n", "detach"};
    EXPECT_EQ(expected, recorder.log);
}

TEST_F(TextFieldTest, SecureEntryShowsOneBulletPerCharacter) {
    CCTextFieldTTF* f = make();
    f->setString("pa\xc3\xa9");
    const float plain = f->getContentSize().width;
    f->setSecureTextEntry(true);
    EXPECT_STREQ("pa\xc3\xa9", f->getString());
    EXPECT_EQ(3, f->getCharCount());
    EXPECT_NE(plain, f->getContentSize().width);
    f->setPlaceHolder("other");
    EXPECT_STREQ("other", f->getPlaceHolder());
}

TEST_F(TextFieldTest, TheWindowsKeyboardTypesIntoTheAttachedField) {
    CCTextFieldTTF* f = make();
    keyboard_ime::typeCharacter('x');  // nothing attached
    ASSERT_TRUE(f->attachWithIME());
    for (uint32_t cp : {0x61u, 0xE9u, 0x4E2Du, 0x1F600u, 0xD800u, 0x110000u, 0x07u}) keyboard_ime::typeCharacter(cp);
    EXPECT_STREQ("a\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80", f->getString());
    keyboard_ime::pressBackspace();
    EXPECT_STREQ("a\xc3\xa9\xe4\xb8\xad", f->getString());
    keyboard_ime::pressReturn();
    EXPECT_FALSE(CCIMEDispatcher::sharedDispatcher()->hasAttachedDelegate());
}

TEST_F(TextFieldTest, ADestroyedFieldLeavesTheDispatcher) {
    CCTextFieldTTF* f = make();
    ASSERT_TRUE(f->attachWithIME());
    field->release();
    field = nullptr;
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_FALSE(CCIMEDispatcher::sharedDispatcher()->hasAttachedDelegate());
    type("nobody");
}

}  // namespace
