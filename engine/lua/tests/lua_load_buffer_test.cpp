#include <gtest/gtest.h>

#include "crypto/xxtea.h"
#include "lua_test_support.h"
#include "xxtea_encrypt.h"

using lua_testing::BareStack;

namespace {

const std::string kSign(crypto::configuredSign(), crypto::configuredSignLength());

struct LoadCase {
    const char* name;
    bool decryption;
    std::string chunk;
    bool loads;
    const char* valueOfX;  // after running the loaded chunk, when it loads
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadBufferTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadBufferTest, Loads) {
    const LoadCase& c = GetParam();
    BareStack stack;
    if (c.decryption) {
        stack->setXXTEAKeyAndSign(crypto::configuredKey(), crypto::configuredKeyLength(), kSign.data(),
                                  static_cast<int>(kSign.size()));
    }
    lua_State* L = stack.L();
    const int status = stack->luaLoadBuffer(L, c.chunk.data(), static_cast<int>(c.chunk.size()), "chunk");
    ASSERT_EQ(c.loads, status == 0) << (lua_isstring(L, -1) ? lua_tostring(L, -1) : "");
    if (c.loads) {
        ASSERT_EQ(0, lua_pcall(L, 0, 0, 0));
        EXPECT_EQ(c.valueOfX, stack.global("x"));
    }
    lua_settop(L, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, LoadBufferTest,
    ::testing::Values(LoadCase{"Plain", true, "x = 'plain'", true, "plain"},
                      LoadCase{"Encrypted", true, crypto_testing::encryptConfigured("x = 'secret'"), true, "secret"},
                      LoadCase{"SignedWithDecryptionOff", false, crypto_testing::encryptConfigured("x = 'secret'"),
                               false, ""},
                      LoadCase{"ExactlyTheSign", true, kSign, true, "nil"},
                      LoadCase{"ShorterThanTheSign", true, "x=1", true, "1"},
                      LoadCase{"PrefixOfTheSign", true, kSign.substr(0, 3), false, ""},
                      LoadCase{"BodyDoesNotDecrypt", true, kSign + "garbage!", false, ""},
                      LoadCase{"BodyWithBadLength", true,
                               kSign + crypto_testing::encryptBody("x = 1", crypto::configuredKey(), 4096), false, ""}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(LoadBuffer, UndecodableChunkNamesItself) {
    BareStack stack;
    stack->setXXTEAKeyAndSign(crypto::configuredKey(), crypto::configuredKeyLength(), kSign.data(),
                              static_cast<int>(kSign.size()));
    const std::string chunk = kSign + "garbage!";
    ASSERT_NE(0, stack->luaLoadBuffer(stack.L(), chunk.data(), static_cast<int>(chunk.size()), "mod.lua"));
    EXPECT_STREQ("no xxtea decode from mod.lua", lua_tostring(stack.L(), -1));
}

TEST(LoadBuffer, CleanupDisablesDecryption) {
    BareStack stack;
    stack->setXXTEAKeyAndSign(crypto::configuredKey(), crypto::configuredKeyLength(), kSign.data(),
                              static_cast<int>(kSign.size()));
    stack->cleanupXXTEAKeyAndSign();
    const std::string chunk = crypto_testing::encryptConfigured("x = 1");
    EXPECT_NE(0, stack->luaLoadBuffer(stack.L(), chunk.data(), static_cast<int>(chunk.size()), "c"));
}

}  // namespace
