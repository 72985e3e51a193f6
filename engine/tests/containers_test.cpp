#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/CCArray.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCBool.h"
#include "engine/CCDictionary.h"
#include "engine/CCDouble.h"
#include "engine/CCFloat.h"
#include "engine/CCInteger.h"
#include "engine/CCString.h"

using namespace cocos2d;

namespace {

class ContainersTest : public ::testing::Test {
protected:
    void TearDown() override { CCPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(ContainersTest, StringNumbers) {
    struct Case {
        const char* text;
        int i;
        bool b;
    } cases[] = {
        {"640", 640, true},
        {"  42abc", 42, true},
        {"-7", -7, true},
        {"abc", 0, true},
        {"", 0, false},
        {"0", 0, false},
        {"false", 0, false},
        {"99999999999", INT_MAX, true},
        {"-99999999999", INT_MIN, true},
        {"1.9", 1, true},
    };
    for (const Case& c : cases) {
        CCString s(c.text);
        EXPECT_EQ(c.i, s.intValue()) << c.text;
        EXPECT_EQ(c.b, s.boolValue()) << c.text;
    }
    EXPECT_FLOAT_EQ(1.5f, CCString("1.5").floatValue());
    EXPECT_DOUBLE_EQ(2.25, CCString("2.25").doubleValue());
    EXPECT_STREQ("a-3-x", CCString::createWithFormat("a-%d-%s", 3, "x")->getCString());
    const std::string longText(5000, 'z');
    EXPECT_EQ(5000u, CCString::createWithFormat("%s", longText.c_str())->length());
}

TEST_F(ContainersTest, NumberObjects) {
    EXPECT_EQ(7, CCInteger::create(7)->getValue());
    EXPECT_FLOAT_EQ(0.5f, CCFloat::create(0.5f)->getValue());
    EXPECT_DOUBLE_EQ(0.25, CCDouble::create(0.25)->getValue());
    EXPECT_TRUE(CCBool::create(true)->getValue());
}

TEST_F(ContainersTest, ArrayRetainsItsObjects) {
    auto* a = new CCObject();
    auto* b = new CCObject();
    CCArray* array = CCArray::create(a, b, nullptr);
    EXPECT_EQ(2u, array->count());
    EXPECT_EQ(2u, a->retainCount());
    array->addObject(a);
    EXPECT_EQ(0u, array->indexOfObject(a));
    EXPECT_EQ(b, array->objectAtIndex(1));
    EXPECT_EQ(nullptr, array->objectAtIndex(9));
    array->removeObject(a);  // every occurrence
    EXPECT_EQ(1u, array->count());
    EXPECT_EQ(1u, a->retainCount());
    array->insertObject(a, 100);  // clamped to the end
    EXPECT_EQ(a, array->lastObject());
    array->removeAllObjects();
    EXPECT_EQ(1u, b->retainCount());
    a->release();
    b->release();
}

TEST_F(ContainersTest, ArrayForeachMayRemove) {
    CCArray* array = CCArray::create();
    for (int i = 0; i < 5; ++i) {
        array->addObject(CCInteger::create(i));
    }
    CCObject* obj = nullptr;
    int visited = 0;
    CCARRAY_FOREACH(array, obj) {
        ++visited;
        if (static_cast<CCInteger*>(obj)->getValue() == 1) {
            array->removeObject(obj);
        }
    }
    EXPECT_EQ(4u, array->count());
    EXPECT_EQ(4, visited);  // the element after a removed one is skipped, none twice
}

TEST_F(ContainersTest, DictionaryKeysAndValues) {
    CCDictionary* dict = CCDictionary::create();
    auto* value = new CCString("640");
    dict->setObject(value, "DesignWidth");
    EXPECT_EQ(2u, value->retainCount());
    EXPECT_EQ(640, dict->valueForKey("DesignWidth")->intValue());
    EXPECT_STREQ("", dict->valueForKey("missing")->getCString());
    dict->setObject(CCInteger::create(3), "number");
    EXPECT_STREQ("", dict->valueForKey("number")->getCString());  // not a CCString
    dict->setObject(CCString::create("960"), "DesignWidth");      // replaces
    EXPECT_EQ(1u, value->retainCount());
    EXPECT_EQ(960, dict->valueForKey("DesignWidth")->intValue());
    EXPECT_EQ(2u, dict->count());
    EXPECT_EQ(nullptr, dict->objectForKey(static_cast<intptr_t>(5)));  // text-keyed dictionary
    dict->removeObjectForKey("number");
    EXPECT_EQ(1u, dict->count());
    CCArray* keys = dict->allKeys();
    ASSERT_EQ(1u, keys->count());
    EXPECT_STREQ("DesignWidth", static_cast<CCString*>(keys->objectAtIndex(0))->getCString());
    value->release();
}

TEST_F(ContainersTest, DictionaryIntegerKeysAndIteration) {
    CCDictionary* dict = CCDictionary::create();
    dict->setObject(CCString::create("a"), static_cast<intptr_t>(1));
    dict->setObject(CCString::create("b"), static_cast<intptr_t>(2));
    dict->setObject(CCString::create("x"), "text");  // refused: integer-keyed
    EXPECT_EQ(2u, dict->count());
    std::string seen;
    CCDictElement* el = nullptr;
    CCDICT_FOREACH(dict, el) {
        seen += std::to_string(el->getIntKey()) + static_cast<CCString*>(el->getObject())->getCString();
    }
    EXPECT_EQ("1a2b", seen);
    CCDictionary* copy = CCDictionary::createWithDictionary(dict);
    EXPECT_STREQ("b", copy->valueForKey(static_cast<intptr_t>(2))->getCString());
    EXPECT_NE(dict->objectForKey(static_cast<intptr_t>(2)), copy->objectForKey(static_cast<intptr_t>(2)));
}

}  // namespace
