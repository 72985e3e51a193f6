#include <gtest/gtest.h>

#include <string>

#include "host/string_pack.h"

namespace {

std::string decode(const std::string& text) {
    int n = -1;
    std::string out = base64Decode(text.data(), static_cast<int>(text.size()), n);
    EXPECT_EQ(n, static_cast<int>(out.size()));
    return out;
}

std::string encode(const std::string& bytes) {
    return base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
}

std::string stripBreaks(std::string s) {
    std::string out;
    for (char c : s)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

TEST(StringPack, KnownPackings) {
    EXPECT_EQ(compressStringData(""), "eJxjAAAAAQAB");
    EXPECT_EQ(compressStringData("hello"), "eJzLSM3JyWcAAAhBAhU=");
}

TEST(StringPack, EmptyTextRoundTripsAsOneNul) { EXPECT_EQ(uncompressStringData("eJxjAAAAAQAB"), std::string(1, '\0')); }

TEST(StringPack, LongTextRoundTripsWithAndWithoutLineBreaks) {
    std::string text;
    for (int i = 0; i < 400; ++i) text += std::to_string(i * 7919 % 1000) + ",";
    const std::string packed = compressStringData(text.c_str());
    ASSERT_GT(packed.size(), 78u);
    EXPECT_EQ(packed.substr(76, 2), "\r\n");
    EXPECT_EQ(uncompressStringData(packed.c_str()), text + '\0');
    EXPECT_EQ(uncompressStringData(stripBreaks(packed).c_str()), text + '\0');
}

TEST(StringPack, UnpackFailuresGiveEmpty) {
    EXPECT_EQ(uncompressStringData(""), "");
    EXPECT_EQ(uncompressStringData(nullptr), "");
    EXPECT_EQ(uncompressStringData("not packed at all"), "");
    // A stream cut short does not inflate.
    const std::string packed = compressStringData("a text long enough to be cut in the middle");
    EXPECT_EQ(uncompressStringData(packed.substr(0, packed.size() / 2).c_str()), "");
}

TEST(StringPack, UnpackRefusesResultsAboveTheCap) {
    // One more byte than the cap, of a single repeated letter: a short packed text.
    const std::string huge(kMaxUnpackedSize, 'x');
    const std::string packed = compressStringData(huge.c_str());  // with its NUL: cap + 1 bytes
    ASSERT_LT(packed.size(), 200000u);
    EXPECT_EQ(uncompressStringData(packed.c_str()), "");
}

TEST(Base64, EncodesTailsAndLineBreaks) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
    };
    for (const Case& c : cases) EXPECT_EQ(encode(c.in), c.out) << c.in;

    const std::string line57(57, 'a');
    const std::string one = encode(line57);
    ASSERT_EQ(one.size(), 78u);
    EXPECT_EQ(one.substr(76), "\r\n");

    // 58 bytes: the break after 76 characters, then the tail without a break.
    const std::string two = encode(line57 + "b");
    EXPECT_EQ(two.size(), 78u + 4u);
    EXPECT_EQ(two.substr(76, 2), "\r\n");
    EXPECT_EQ(two.substr(78), "Yg==");
}

TEST(Base64, DecodesWithAndWithoutLineBreaks) {
    std::string bytes;
    for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 31);
    const std::string text = encode(bytes);
    EXPECT_EQ(decode(text), bytes);
    EXPECT_EQ(decode(stripBreaks(text)), bytes);
    EXPECT_EQ(decode("Zm9v\nYmFy\r\n"), "foobar");
}

TEST(Base64, DecodeStaysInsideItsInput) {
    // The text handed over is followed by bytes that must not be read.
    const std::string buffer =
        "Zm9vYg"
        "AAAA";
    int n = -1;
    EXPECT_EQ(base64Decode(buffer.data(), 6, n), "foob");
    EXPECT_EQ(n, 4);
    struct Case {
        std::string in, out;
    } cases[] = {{"Z", ""}, {"Zm", "f"}, {"Zm8", "fo"}, {"Zm9vY", "foo"}, {"\r\n", ""}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(decode(c.in), c.out) << c.in;
    EXPECT_EQ(base64Decode(nullptr, 4, n), "");
    EXPECT_EQ(n, 0);
}

TEST(Base64, CharactersOutsideTheAlphabetCountAsZero) { EXPECT_EQ(decode("A*A*"), std::string(3, '\0')); }

}  // namespace
