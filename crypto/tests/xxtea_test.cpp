#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "crypto/xxtea.h"
#include "hex.h"
#include "xxtea_encrypt.h"

using crypto_testing::encryptBody;
using crypto_testing::encryptFile;
using lumira_testing::toHex;

namespace {

struct Plain {
    bool ok;
    std::string text;
    unsigned int length;
    bool terminated;
};

Plain decrypt(const std::string& body, const std::string& key) {
    unsigned int length = 12345;
    std::unique_ptr<unsigned char[]> out(xxtea_decrypt(
        reinterpret_cast<unsigned char*>(const_cast<char*>(body.data())), static_cast<unsigned>(body.size()),
        reinterpret_cast<unsigned char*>(const_cast<char*>(key.data())), static_cast<unsigned>(key.size()), &length));
    if (!out) return {false, "", length, false};
    return {true, std::string(reinterpret_cast<char*>(out.get()), length), length, out[length] == 0};
}

}  // namespace

TEST(Xxtea, KnownVectors) {
    struct Case {
        const char* plain;
        const char* hex;
    };
    const Case cases[] = {
        {"hello", "454e43313dce2757026f4053054ec0d4"},
        {"abcd", "454e4331117e1b50d37eec9b"},
        {"print(\"hi\")\n", "454e4331bacab9d32ec98c0c1e2efcf7ebbbb496"},
    };
    for (const Case& c : cases) {
        const std::string file = encryptFile(c.plain, "abcdef", "ENC1");
        EXPECT_EQ(toHex(file), c.hex) << c.plain;
        const Plain p = decrypt(file.substr(4), "abcdef");
        ASSERT_TRUE(p.ok) << c.plain;
        EXPECT_EQ(p.text, c.plain);
        EXPECT_TRUE(p.terminated);
    }
}

TEST(Xxtea, FiveBytesMakeTwelveByteBody) {
    const std::string body = encryptBody("12345", "abcdef");
    EXPECT_EQ(body.size(), 12u);
    const Plain p = decrypt(body, "abcdef");
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.length, 5u);
    EXPECT_EQ(p.text, "12345");
}

TEST(Xxtea, InvalidBodiesGiveNull) {
    // A 4-byte body is a single word: never valid.
    EXPECT_FALSE(decrypt(std::string("\x01\x02\x03\x04", 4), "abcdef").ok);
    EXPECT_EQ(decrypt(std::string("\x01\x02\x03\x04", 4), "abcdef").length, 0u);
    EXPECT_FALSE(decrypt("", "abcdef").ok);
    // A body whose decrypted last word is 0, and one whose length overruns.
    EXPECT_FALSE(decrypt(encryptBody("abcdefgh", "abcdef", 0), "abcdef").ok);
    EXPECT_FALSE(decrypt(encryptBody("abcdefgh", "abcdef", 9), "abcdef").ok);
    EXPECT_FALSE(decrypt(encryptBody("abcdefgh", "abcdef", 4), "abcdef").ok);
    EXPECT_TRUE(decrypt(encryptBody("abcdefgh", "abcdef", 5), "abcdef").ok);
    // Wrong key: the length word is garbage and falls outside the window.
    EXPECT_FALSE(decrypt(encryptBody("hello world, this is long enough", "abcdef"), "zzzzzz").ok);
}

TEST(Xxtea, BodyNotMultipleOfFourReadsZeroPadded) {
    // "abcd" encrypted, then its trailing zero bytes dropped: the reader pads
    // them back. Find a key where the last byte of the body is 0.
    for (int i = 0; i < 5000; ++i) {
        const std::string key = "k" + std::to_string(i);
        const std::string body = encryptBody("abcd", key);
        if (body.back() != '\0') continue;
        const Plain p = decrypt(body.substr(0, body.size() - 1), key);
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(p.text, "abcd");
        return;
    }
    FAIL() << "no key gave a body ending in a zero byte";
}

TEST(Xxtea, KeyPaddingAndCutting) {
    const std::string body = encryptBody("some plaintext", "abcdef");
    EXPECT_EQ(decrypt(body, std::string("abcdef") + std::string(10, '\0')).text, "some plaintext");
    const std::string key20 = "0123456789abcdefWXYZ";
    const std::string body20 = encryptBody("cut key", key20.substr(0, 16));
    EXPECT_EQ(decrypt(body20, key20).text, "cut key");
}

TEST(KeyAndSign, DecodeOutcomes) {
    crypto::KeyAndSign ks;
    const std::string enc = encryptFile("payload", "abcdef", "ENC1");
    unsigned char* out = nullptr;
    unsigned long len = 99;
    auto decode = [&](const std::string& bytes) {
        out = nullptr;
        len = 99;
        return ks.decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &out, &len);
    };
    using O = crypto::KeyAndSign::Outcome;

    // Disabled: signed files stay as they are.
    EXPECT_EQ(decode(enc), O::Plain);
    EXPECT_FALSE(ks.set(nullptr, 6, "ENC1", 4));
    EXPECT_FALSE(ks.set("abcdef", 0, "ENC1", 4));
    EXPECT_TRUE(ks.set("abcdef", 6, "ENC1", 4));

    ASSERT_EQ(decode(enc), O::Decrypted);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), len), "payload");
    delete[] out;

    EXPECT_EQ(decode("ENC"), O::Plain);            // shorter than the sign
    EXPECT_EQ(decode("ENCx and more"), O::Plain);  // one byte differs
    EXPECT_EQ(decode("ENC1"), O::Undecodable);     // exactly the sign
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(len, 0u);
    EXPECT_EQ(decode("ENC1garbage!"), O::Undecodable);

    // Cleanup also disables: no decryption with an empty key.
    ks.cleanup();
    EXPECT_FALSE(ks.enabled());
    EXPECT_EQ(decode(enc), O::Plain);
}
