#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <iterator>
#include <string>
#include <vector>

#include "engine/studio/DictionaryHelper.h"

using namespace cocos2d::extension;

namespace {

rapidjson::Document parsed(const char* text) {
    rapidjson::Document doc;
    doc.Parse(text);
    EXPECT_FALSE(doc.HasParseError()) << text;
    return doc;
}

const char* kSample = R"({
  "i": 7, "neg": -2.9, "frac": 2.9, "big": 1e20, "small": -1e20, "u": 3000000000,
  "f": 1.5, "huge": 1e300, "t": true, "zero": 0, "one": 1,
  "s": "text", "n": null, "o": {"k": 1}, "a": [4, "x", 2.5, false, {"k": 2}]
})";

TEST(DictionaryHelper, ScalarsFallBackToTheDefaultForMissingKeysAndWrongTypes) {
    const rapidjson::Document doc = parsed(kSample);
    DictionaryHelper* h = DICTOOL;
    const struct {
        const char* key;
        int asInt;
        float asFloat;
        bool asBool;
        const char* asString;
    } cases[] = {
        {"i", 7, 7, true, "def"},
        {"neg", -2, -2.9f, true, "def"},
        {"frac", 2, 2.9f, true, "def"},
        {"big", INT_MAX, 1e20f, true, "def"},
        {"small", INT_MIN, -1e20f, true, "def"},
        {"u", INT_MAX, 3e9f, true, "def"},
        {"huge", INT_MAX, FLT_MAX, true, "def"},
        {"t", -1, -1, true, "def"},
        {"zero", 0, 0, false, "def"},
        {"one", 1, 1, true, "def"},
        {"s", -1, -1, true, "text"},
        {"n", -1, -1, true, "def"},
        {"o", -1, -1, true, "def"},
        {"a", -1, -1, true, "def"},
        {"missing", -1, -1, true, "def"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.asInt, h->getIntValue_json(doc, c.key, -1));
        EXPECT_FLOAT_EQ(c.asFloat, h->getFloatValue_json(doc, c.key, -1));
        EXPECT_EQ(c.asBool, h->getBooleanValue_json(doc, c.key, true));
        EXPECT_STREQ(c.asString, h->getStringValue_json(doc, c.key, "def"));
    }
    EXPECT_EQ(nullptr, h->getStringValue_json(doc, "missing"));
    EXPECT_FALSE(h->getBooleanValue_json(doc, "missing"));
    EXPECT_EQ(0, h->getIntValue_json(doc, nullptr));

    // A root that is not an object answers defaults everywhere.
    const rapidjson::Document list = parsed("[1, 2]");
    EXPECT_EQ(5, h->getIntValue_json(list, "i", 5));
    EXPECT_EQ(9, h->getArrayCount_json(list, "a", 9));
    EXPECT_FALSE(h->checkObjectExist_json(list, "i"));
    EXPECT_TRUE(h->getSubDictionary_json(list, "o").IsNull());
}

TEST(DictionaryHelper, ArraysAnswerInRangeAndDefaultOutside) {
    const rapidjson::Document doc = parsed(kSample);
    DictionaryHelper* h = DICTOOL;
    EXPECT_EQ(5, h->getArrayCount_json(doc, "a"));
    EXPECT_EQ(-1, h->getArrayCount_json(doc, "o", -1));
    EXPECT_EQ(0, h->getArrayCount_json(doc, "missing"));

    EXPECT_EQ(4, h->getIntValueFromArray_json(doc, "a", 0));
    EXPECT_EQ(2, h->getIntValueFromArray_json(doc, "a", 2));
    EXPECT_EQ(-1, h->getIntValueFromArray_json(doc, "a", 1, -1));
    EXPECT_EQ(-1, h->getIntValueFromArray_json(doc, "a", 5, -1));
    EXPECT_EQ(-1, h->getIntValueFromArray_json(doc, "a", -1, -1));
    EXPECT_EQ(-1, h->getIntValueFromArray_json(doc, "o", 0, -1));
    EXPECT_FLOAT_EQ(2.5f, h->getFloatValueFromArray_json(doc, "a", 2));
    EXPECT_FLOAT_EQ(-1, h->getFloatValueFromArray_json(doc, "a", 1, -1));
    EXPECT_FALSE(h->getBoolValueFromArray_json(doc, "a", 3, true));
    EXPECT_TRUE(h->getBoolValueFromArray_json(doc, "a", 1, true));
    EXPECT_STREQ("x", h->getStringValueFromArray_json(doc, "a", 1));
    EXPECT_EQ(nullptr, h->getStringValueFromArray_json(doc, "a", 0));
    EXPECT_STREQ("d", h->getStringValueFromArray_json(doc, "a", 99, "d"));

    const rapidjson::Value& item = h->getDictionaryFromArray_json(doc, "a", 4);
    ASSERT_TRUE(item.IsObject());
    EXPECT_EQ(2, h->getIntValue_json(item, "k"));
    EXPECT_TRUE(h->getDictionaryFromArray_json(doc, "a", 0).IsNull());
    EXPECT_TRUE(h->getDictionaryFromArray_json(doc, "a", 7).IsNull());
    EXPECT_TRUE(h->getDictionaryFromArray_json(doc, "s", 0).IsNull());
}

TEST(DictionaryHelper, SubDictionariesAreObjectsOrNull) {
    const rapidjson::Document doc = parsed(kSample);
    DictionaryHelper* h = DICTOOL;
    EXPECT_EQ(1, h->getIntValue_json(h->getSubDictionary_json(doc, "o"), "k"));
    EXPECT_TRUE(h->getSubDictionary_json(doc, "a").IsNull());
    EXPECT_TRUE(h->getSubDictionary_json(doc, "missing").IsNull());
    EXPECT_EQ(2, h->getIntValue_json(h->getSubDictionary_json(doc, "a", 4), "k"));
    EXPECT_TRUE(h->getSubDictionary_json(doc, "a", 0).IsNull());
    const rapidjson::Value& list = doc["a"];
    EXPECT_EQ(2, h->getIntValue_json(h->getSubDictionary_json(list, 4), "k"));
    EXPECT_TRUE(h->getSubDictionary_json(list, 5).IsNull());
    EXPECT_TRUE(h->getSubDictionary_json(doc, 0).IsNull());
    // Reading through a null value keeps answering defaults.
    EXPECT_EQ(3, h->getIntValue_json(h->getSubDictionary_json(doc, "missing"), "k", 3));
}

TEST(DictionaryHelper, ExistenceChecks) {
    const rapidjson::Document doc = parsed(kSample);
    DictionaryHelper* h = DICTOOL;
    EXPECT_TRUE(h->checkObjectExist_json(doc));
    EXPECT_FALSE(h->checkObjectExist_json(doc["n"]));
    EXPECT_TRUE(h->checkObjectExist_json(doc, "n"));
    EXPECT_FALSE(h->checkObjectExist_json(doc, "missing"));
    EXPECT_FALSE(h->checkObjectExist_json(doc, static_cast<const char*>(nullptr)));
    EXPECT_TRUE(h->checkObjectExist_json(doc["a"], 4));
    EXPECT_FALSE(h->checkObjectExist_json(doc["a"], 5));
    EXPECT_FALSE(h->checkObjectExist_json(doc["a"], -1));
    EXPECT_FALSE(h->checkObjectExist_json(doc, 0));
}

}  // namespace

namespace {

// Look-ups through an indexed object answer what the plain walk answers: the
// first of repeated names, nothing for absent or empty keys, and objects too
// large for the index are walked.
TEST(DictionaryHelper, IndexedObjectsAnswerAsTheWalkDoes) {
    std::string large = "{";
    for (int i = 0; i < 120; ++i) large += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    large += "}";
    const rapidjson::Document small = parsed(R"({"a": 1, "b": 2, "a": 3, "": 4, "colorR": 5, "colorG": 6})");
    const rapidjson::Document big = parsed(large.c_str());
    for (const rapidjson::Document* doc : {&small, &big}) {
        std::vector<int> plain;
        const char* keys[] = {"a", "b", "", "colorR", "colorG", "colorB", "k0", "k119", "k120", "zz"};
        for (const char* key : keys) plain.push_back(DICTOOL->getIntValue_json(*doc, key, -1));
        const DictionaryHelper::IndexedObject indexed(*doc);
        {
            // Scopes nest; the inner one's object is answered by its index.
            const rapidjson::Value& inner = DICTOOL->getSubDictionary_json(small, "nothing");
            const DictionaryHelper::IndexedObject nested(inner);
            EXPECT_EQ(-1, DICTOOL->getIntValue_json(inner, "a", -1));
        }
        for (size_t i = 0; i < std::size(keys); ++i) {
            EXPECT_EQ(plain[i], DICTOOL->getIntValue_json(*doc, keys[i], -1)) << keys[i];
        }
    }
    EXPECT_EQ(1, DICTOOL->getIntValue_json(small, "a"));
    EXPECT_EQ(119, DICTOOL->getIntValue_json(big, "k119"));
}

}  // namespace
