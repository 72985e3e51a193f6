// The WebSocket protocol without a network: URLs, the opening handshake,
// frames out and the checks on every frame a server sends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hex.h"
#include "network/ws_protocol.h"

namespace ws = cocos2d::extension::ws;

namespace {

TEST(WsUrl, ReadsSchemeHostPortAndResource) {
    struct Row {
        const char* text;
        bool tls;
        const char* host;
        int port;
        const char* resource;
        const char* hostHeader;
    } rows[] = {
        {"ws://example.com", false, "example.com", 80, "/", "example.com"},
        {"wss://example.com", true, "example.com", 443, "/", "example.com"},
        {"WSS://Example.com:8443/chat?room=1", true, "Example.com", 8443, "/chat?room=1", "Example.com:8443"},
        {"ws://127.0.0.1:80/a/b", false, "127.0.0.1", 80, "/a/b", "127.0.0.1"},
        {"ws://[::1]:9000", false, "::1", 9000, "/", "[::1]:9000"},
        {"wss://host?x=1", true, "host", 443, "/?x=1", "host"},
    };
    for (const Row& r : rows) {
        ws::Url url;
        ASSERT_TRUE(ws::parseUrl(r.text, url)) << r.text;
        EXPECT_EQ(r.tls, url.tls) << r.text;
        EXPECT_EQ(r.host, url.host) << r.text;
        EXPECT_EQ(r.port, url.port) << r.text;
        EXPECT_EQ(r.resource, url.resource) << r.text;
        EXPECT_EQ(r.hostHeader, url.hostHeader) << r.text;
    }
}

TEST(WsUrl, RefusesWhatIsNotAWebSocketUrl) {
    for (const char* text : {"", "http://example.com", "ws://", "ws:///path", "ws://:80", "ws://host:", "ws://host:0",
                             "ws://host:65536", "ws://host:12ab", "ws://user@host", "ws://host/#frag", "ws://ho st",
                             "ws://host/\r\nX: 1", "ws://[::1", "ws://[]:80", "ws://[::1]x", "ws://[zz]"}) {
        ws::Url url;
        EXPECT_FALSE(ws::parseUrl(text, url)) << text;
    }
    ws::Url url;
    EXPECT_FALSE(ws::parseUrl("ws://" + std::string(5000, 'a'), url));
}

TEST(WsHandshake, SubProtocolNamesAreTokens) {
    for (const char* good : {"chat", "v2.json", "x-game_1"}) EXPECT_TRUE(ws::isProtocolToken(good)) << good;
    for (const char* bad : {"", "a b", "a,b", "a\r\nX: 1", "a/b", "\x7f"}) EXPECT_FALSE(ws::isProtocolToken(bad)) << bad;
}

TEST(WsHandshake, AcceptValueIsTheOneOfTheStandard) {
    EXPECT_EQ("s3pPLMBiTxaQ9kYGzzhZRbK+xOo=", ws::acceptFor("dGhlIHNhbXBsZSBub25jZQ=="));
    const std::string a = ws::makeKey(), b = ws::makeKey();
    EXPECT_EQ(24u, a.size());
    EXPECT_NE(a, b);
}

TEST(WsHandshake, RequestNamesHostKeyVersionAndProtocols) {
    ws::Url url;
    ASSERT_TRUE(ws::parseUrl("wss://game.example:8443/socket?id=7", url));
    EXPECT_EQ(
        "GET /socket?id=7 HTTP/1.1\r\nHost: game.example:8443\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: KEY\r\nSec-WebSocket-Version: 13\r\nSec-WebSocket-Protocol: chat, superchat\r\n\r\n",
        ws::handshakeRequest(url, "KEY", {"chat", "superchat"}));
    EXPECT_EQ(std::string::npos, ws::handshakeRequest(url, "KEY", {}).find("Protocol"));
}

TEST(WsHandshake, AnswersAcceptedRefusedAndIncomplete) {
    const std::string key = "dGhlIHNhbXBsZSBub25jZQ==";
    const std::string accept = "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n";
    const std::string ok = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: WebSocket\r\nConnection: keep-alive, Upgrade\r\n";
    struct Row {
        std::string answer;
        ws::HandshakeAnswer::Result result;
        const char* protocol;
    } rows[] = {
        {ok + accept + "\r\n", ws::HandshakeAnswer::Accepted, ""},
        {ok + accept + "Sec-WebSocket-Protocol: chat\r\n\r\n", ws::HandshakeAnswer::Accepted, "chat"},
        {ok + accept, ws::HandshakeAnswer::Incomplete, ""},
        {"HTTP/1.1 200 OK\r\n" + accept + "\r\n", ws::HandshakeAnswer::Refused, ""},
        {"HTTP/1.1 1010 X\r\n" + accept + "\r\n", ws::HandshakeAnswer::Refused, ""},
        {"HTTP/1.1 101 Switching\r\nConnection: Upgrade\r\n" + accept + "\r\n", ws::HandshakeAnswer::Refused, ""},
        {"HTTP/1.1 101 Switching\r\nUpgrade: websocket\r\n" + accept + "\r\n", ws::HandshakeAnswer::Refused, ""},
        {ok + "\r\n", ws::HandshakeAnswer::Refused, ""},
        {ok + "Sec-WebSocket-Accept: AAAAAAAAAAAAAAAAAAAAAAAAAAA=\r\n\r\n", ws::HandshakeAnswer::Refused, ""},
        {ok + accept + accept + "\r\n", ws::HandshakeAnswer::Refused, ""},
        {ok + accept + "Sec-WebSocket-Extensions: permessage-deflate\r\n\r\n", ws::HandshakeAnswer::Refused, ""},
        {ok + accept + "Sec-WebSocket-Protocol: other\r\n\r\n", ws::HandshakeAnswer::Refused, ""},
        {ok + accept + "no colon here\r\n\r\n", ws::HandshakeAnswer::Refused, ""},
        {ok + std::string(ws::kMaxHandshakeSize, 'x'), ws::HandshakeAnswer::Refused, ""},
    };
    for (const Row& r : rows) {
        ws::HandshakeAnswer a = ws::readHandshakeAnswer(r.answer + "frames", key, {"chat"});
        if (r.result == ws::HandshakeAnswer::Incomplete) a = ws::readHandshakeAnswer(r.answer, key, {"chat"});
        EXPECT_EQ(r.result, a.result) << r.answer.substr(0, 200) << a.reason;
        if (r.result == ws::HandshakeAnswer::Accepted) {
            EXPECT_EQ(r.answer.size(), a.size);
            EXPECT_EQ(r.protocol, a.protocol);
        }
    }
}

TEST(WsFrames, ClientFramesAreMaskedWithTheirLengthInTheShortestForm) {
    const uint8_t mask[4] = {0x11, 0x22, 0x33, 0x44};
    struct Row {
        size_t size;
        size_t header;
    } rows[] = {{0, 6}, {5, 6}, {125, 6}, {126, 8}, {65535, 8}, {65536, 14}};
    for (const Row& r : rows) {
        std::string payload(r.size, '\0');
        for (size_t i = 0; i < r.size; ++i) payload[i] = static_cast<char>(i * 7);
        std::string out = "x";
        ws::appendFrame(out, ws::kBinary, payload.data(), payload.size(), mask);
        ASSERT_EQ(1 + r.header + r.size, out.size()) << r.size;
        EXPECT_EQ(0x82, static_cast<unsigned char>(out[1]));
        EXPECT_EQ(0x80, static_cast<unsigned char>(out[2]) & 0x80) << "masked";
        std::string unmasked = out.substr(1 + r.header);
        for (size_t i = 0; i < unmasked.size(); ++i) unmasked[i] = static_cast<char>(unmasked[i] ^ mask[i & 3]);
        EXPECT_EQ(payload, unmasked) << r.size;
    }
    std::string small;
    ws::appendFrame(small, ws::kText, "Hi", 2, mask);
    EXPECT_EQ("818211223344594b", lumira_testing::toHex(small));
}

TEST(WsFrames, CloseReasonIsCutOnACharacterBoundary) {
    EXPECT_EQ("03e8", lumira_testing::toHex(ws::closePayload(1000, "")));
    std::string reason;
    for (int i = 0; i < 60; ++i) reason += "\xc3\xa9";  // 120 bytes
    reason += "\xe2\x82\xac";                          // 123
    reason += "\xe2\x82\xac";                          // 126: cut before it
    const std::string p = ws::closePayload(4000, reason);
    EXPECT_EQ(125u, p.size());
    EXPECT_TRUE(ws::isValidUtf8(p.data() + 2, p.size() - 2));
}

TEST(WsFrames, Utf8Validation) {
    for (const char* good : {"", "plain", "caf\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80"}) {
        EXPECT_TRUE(ws::isValidUtf8(good, std::strlen(good))) << lumira_testing::toHex(good);
    }
    for (const char* bad : {"\x80", "\xc3", "\xc3\x28", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                            "\xf8\x88\x80\x80\x80", "\xff"}) {
        EXPECT_FALSE(ws::isValidUtf8(bad, std::strlen(bad))) << lumira_testing::toHex(bad);
    }
}

// A server frame: FIN, opcode, unmasked.
std::string frame(bool fin, int opcode, const std::string& payload) {
    std::string f;
    f += static_cast<char>((fin ? 0x80 : 0) | opcode);
    const size_t n = payload.size();
    if (n < 126) {
        f += static_cast<char>(n);
    } else if (n <= 0xFFFF) {
        f += static_cast<char>(126);
        for (int shift : {8, 0}) f += static_cast<char>((n >> shift) & 0xFF);
    } else {
        f += static_cast<char>(127);
        for (int shift = 56; shift >= 0; shift -= 8) f += static_cast<char>((uint64_t(n) >> shift) & 0xFF);
    }
    return f + payload;
}

std::string describe(const std::vector<ws::Incoming>& got) {
    std::string out;
    for (const ws::Incoming& in : got) out += std::to_string(in.opcode) + ":" + in.data + ";";
    return out;
}

TEST(WsFrames, ServerStreamsReadWholeOrFailWithTheirCloseCode) {
    std::string big(70000, 'b');
    std::string huge("\x82\x7f\x00\x00\x01\x00\x00\x00\x00\x00", 10);
    std::string justOver("\x82\x7f\x00\x00\x00\x00\x01\x00\x00\x01", 10);
    const std::string bigMessage = "2:" + big + ";";
    struct Row {
        std::string stream;
        std::string messages;
        int failCode;
    } rows[] = {
        {frame(true, 1, "hello") + frame(true, 2, std::string("\0\xff", 2)), std::string("1:hello;2:\0\xff;", 13), 0},
        {frame(false, 1, "frag") + frame(true, 9, "between") + frame(false, 0, "men") + frame(true, 0, "ted"),
         "9:between;1:fragmented;", 0},
        {frame(true, 2, big), bigMessage, 0},
        {frame(true, 10, "pong") + frame(true, 8, std::string("\x0f\xa1" "bye", 5)) + frame(true, 1, "after"),
         "10:pong;8:\x0f\xa1" "bye;", 0},
        {frame(true, 8, ""), "8:;", 0},
        {std::string("\x81\x81\x01\x02\x03\x04\x60", 7), "", 1002},                  // masked
        {frame(true, 1 | 0x40, "x"), "", 1002},                                       // reserved bit
        {frame(true, 3, "x"), "", 1002},                                              // reserved opcode
        {frame(true, 11, "x"), "", 1002},                                             // reserved control opcode
        {frame(false, 9, "x"), "", 1002},                                             // fragmented ping
        {frame(true, 9, std::string(126, 'p')), "", 1002},                            // long ping
        {frame(true, 0, "x"), "", 1002},                                              // continuation alone
        {frame(false, 1, "a") + frame(true, 1, "b"), "", 1002},                       // a message inside another
        {frame(true, 8, "\x03"), "", 1002},                                           // one-byte close
        {frame(true, 8, std::string("\x03\xed", 2)), "", 1002},                       // 1005 sent
        {frame(true, 8, std::string("\x03\xe8\xc3", 3)), "", 1002},                  // reason not UTF-8
        {frame(true, 1, "a\xc3\x28"), "", 1007},                                      // text not UTF-8
        {frame(false, 1, "\xc3") + frame(true, 0, "\xa9"), "1:\xc3\xa9;", 0},         // split character
        {huge, "", 1009},
        {justOver, "", 1009},
        {frame(true, 1, "ok") + huge, "1:ok;", 1009},
    };
    for (const Row& r : rows) {
        // Whole, then a byte at a time: the same messages and the same end.
        for (bool bytewise : {false, true}) {
            ws::FrameReader reader;
            std::vector<ws::Incoming> got;
            std::string in;
            ws::FrameReader::Result result = ws::FrameReader::Result::Ok;
            for (size_t i = 0; i < r.stream.size() && result == ws::FrameReader::Result::Ok;) {
                const size_t n = bytewise ? 1 : r.stream.size();
                in.append(r.stream, i, n);
                i += n;
                result = reader.read(in, got);
            }
            const std::string label = lumira_testing::toHex(r.stream.substr(0, 24)) + (bytewise ? " bytewise" : "");
            EXPECT_TRUE(r.messages == describe(got)) << label << ": " << describe(got).substr(0, 100);
            EXPECT_EQ(r.failCode, result == ws::FrameReader::Result::Failed ? reader.failCode() : 0) << label;
        }
    }
}

}  // namespace
