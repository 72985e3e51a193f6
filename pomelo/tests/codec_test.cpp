// Package, message, protobuf and handshake codecs against byte dumps of the
// documented format (the protobuf and message dumps were produced by npm's
// pomelo-protobuf 0.4.0 and pomelo-protocol 0.1.6).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handshake.h"
#include "message.h"
#include "package.h"
#include "protobuf.h"
#include "hex.h"

using namespace pomelo;

namespace {

using lumira_testing::toHex;

std::string unhex(const std::string& h) {
    std::string out;
    for (size_t i = 0; i + 1 < h.size(); i += 2) {
        out.push_back(static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16)));
    }
    return out;
}

const char* kServerProtos = R"({
  "connector.entryHandler.proto": {
    "id": {"option": "required", "type": "uInt32", "tag": 1},
    "name": {"option": "required", "type": "string", "tag": 2},
    "delta": {"option": "optional", "type": "sInt32", "tag": 3},
    "nums": {"option": "repeated", "type": "uInt32", "tag": 4},
    "ratio": {"option": "optional", "type": "double", "tag": 5},
    "items": {"option": "repeated", "type": "Item", "tag": 6},
    "__messages": {"Item": {
      "key": {"option": "required", "type": "string", "tag": 1},
      "weight": {"option": "optional", "type": "float", "tag": 2},
      "__messages": {}, "__tags": {"1": "key", "2": "weight"}}},
    "__tags": {"1": "id", "2": "name", "3": "delta", "4": "nums", "5": "ratio", "6": "items"}
  },
  "onProto": {"text": {"option": "required", "type": "string", "tag": 1},
              "values": {"option": "repeated", "type": "sInt32", "tag": 2},
              "__messages": {}, "__tags": {"1": "text", "2": "values"}},
  "onShared": {"p": {"option": "optional", "type": "Point", "tag": 1},
               "__messages": {}, "__tags": {"1": "p"}},
  "message Point": {"x": {"option": "required", "type": "uInt32", "tag": 1},
                    "__messages": {}, "__tags": {"1": "x"}},
  "onNest": {"next": {"option": "optional", "type": "Nest", "tag": 1},
             "__messages": {}, "__tags": {"1": "next"}},
  "message Nest": {"next": {"option": "optional", "type": "Nest", "tag": 1},
                   "__messages": {}, "__tags": {"1": "next"}}
})";

ProtoSet protos() { return ProtoSet(jsonParse(kServerProtos)); }

}  // namespace

TEST(Package, EncodesHeaderAndBody) {
    std::string out;
    ASSERT_TRUE(encodePackage(PackageType::Data, "abc", 3, out));
    EXPECT_EQ(toHex(out), "04000003616263");
    out.clear();
    ASSERT_TRUE(encodePackage(PackageType::Heartbeat, nullptr, 0, out));
    EXPECT_EQ(toHex(out), "03000000");
}

TEST(Package, LengthIsTwentyFourBitBigEndian) {
    std::string body(0x012345, 'x');
    std::string out;
    ASSERT_TRUE(encodePackage(PackageType::Handshake, body.data(), body.size(), out));
    EXPECT_EQ(toHex(out.substr(0, 4)), "01012345");
    std::string tooBig(kMaxPackageBody + 1, 'x');
    EXPECT_FALSE(encodePackage(PackageType::Data, tooBig.data(), tooBig.size(), out));
}

TEST(Package, DecoderReassemblesAcrossAnyChunking) {
    std::string stream = unhex("04000003616263") + unhex("03000000") + unhex("0500000178");
    for (size_t chunk = 1; chunk <= stream.size(); ++chunk) {
        PackageDecoder dec;
        std::vector<Package> pkgs;
        for (size_t pos = 0; pos < stream.size(); pos += chunk) {
            size_t n = std::min(chunk, stream.size() - pos);
            ASSERT_EQ(dec.feed(stream.data() + pos, n, pkgs), PackageDecoder::Result::Ok);
        }
        ASSERT_EQ(pkgs.size(), 3u) << "chunk " << chunk;
        EXPECT_EQ(pkgs[0].type, PackageType::Data);
        EXPECT_EQ(pkgs[0].body, "abc");
        EXPECT_EQ(pkgs[1].type, PackageType::Heartbeat);
        EXPECT_EQ(pkgs[1].body, "");
        EXPECT_EQ(pkgs[2].type, PackageType::Kick);
        EXPECT_EQ(pkgs[2].body, "x");
        EXPECT_EQ(dec.buffered(), 0u);
    }
}

TEST(Package, DecoderRejectsUnknownTypes) {
    for (const char* bad : {"00000000", "06000000"}) {
        PackageDecoder dec;
        std::vector<Package> pkgs;
        std::string b = unhex(bad);
        EXPECT_EQ(dec.feed(b.data(), b.size(), pkgs), PackageDecoder::Result::BadType) << bad;
    }
}

struct MessageDump {
    const char* name;
    MessageType type;
    uint32_t id;
    bool compressed;
    uint16_t code;
    const char* route;
    const char* body;
    const char* hex;
};

class MessageDumps : public testing::TestWithParam<MessageDump> {};

TEST_P(MessageDumps, EncodeAndDecodeMatchTheDump) {
    const MessageDump& d = GetParam();
    Message m;
    m.type = d.type;
    m.id = d.id;
    m.compressed = d.compressed;
    m.routeCode = d.code;
    m.route = d.route;
    m.body = d.body;
    std::string out;
    ASSERT_TRUE(encodeMessage(m, out));
    EXPECT_EQ(toHex(out), d.hex);

    Message back;
    ASSERT_TRUE(decodeMessage(out.data(), out.size(), back));
    EXPECT_EQ(back.type, d.type);
    EXPECT_EQ(back.id, d.id);
    EXPECT_EQ(back.compressed, d.compressed);
    EXPECT_EQ(back.routeCode, d.code);
    EXPECT_EQ(back.route, d.route);
    EXPECT_EQ(back.body, d.body);
}

INSTANTIATE_TEST_SUITE_P(
    Pomelo, MessageDumps,
    testing::Values(
        MessageDump{"RequestTextRoute", MessageType::Request, 300, false, 0, "a.b.c", "{}", "00ac0205612e622e637b7d"},
        MessageDump{"RequestCompressedRoute", MessageType::Request, 5, true, 7, "", "{}", "010500077b7d"},
        MessageDump{"PushCompressedRoute", MessageType::Push, 0, true, 2, "", "{\"a\":1}", "0700027b2261223a317d"},
        MessageDump{"PushTextRoute", MessageType::Push, 0, false, 0, "onPush", "{}", "06066f6e507573687b7d"},
        MessageDump{"ResponseThreeByteId", MessageType::Response, 70000, false, 0, "", "{}", "04f0a2047b7d"}),
    [](const testing::TestParamInfo<MessageDump>& i) { return i.param.name; });

TEST(Message, RejectsMalformedInput) {
    for (const char* bad : {"",              // no flag
                            "04",            // response without id
                            "04ffffffffff",  // id longer than five bytes
                            "0605616263",    // route shorter than its length
                            "0700",          // compressed route cut short
                            "14017b7d",      // gzip bit
                            "0e"}) {         // type 7
        std::string b = unhex(bad);
        Message m;
        EXPECT_FALSE(decodeMessage(b.data(), b.size(), m)) << bad;
    }
}

TEST(Message, RouteLongerThan255CannotBeSentAsText) {
    Message m;
    m.route = std::string(256, 'r');
    std::string out;
    EXPECT_FALSE(encodeMessage(m, out));
}

TEST(Protobuf, EncodesLikePomeloProtobuf) {
    ProtoSet p = protos();
    JsonPtr msg = jsonParse(R"({"id":300,"name":"hi","delta":-3,"nums":[1,150],"ratio":0.5,)"
                            R"("items":[{"key":"a","weight":1.5},{"key":"b"}]})");
    std::string out;
    ASSERT_TRUE(p.encode("connector.entryHandler.proto", msg.get(), out));
    EXPECT_EQ(toHex(out), "08ac02120268691805200201960129000000000000e03f32080a0161150000c03f32030a0162");

    out.clear();
    JsonPtr push = jsonParse(R"({"text":"x","values":[-1,2,-64]})");
    ASSERT_TRUE(p.encode("onProto", push.get(), out));
    EXPECT_EQ(toHex(out), "0a0178100301047f");
}

TEST(Protobuf, DecodesPomeloProtobufDumps) {
    ProtoSet p = protos();
    std::string bytes = unhex("08ac02120268691805200201960129000000000000e03f32080a0161150000c03f32030a0162");
    JsonPtr obj = p.decode("connector.entryHandler.proto", bytes.data(), bytes.size());
    ASSERT_TRUE(obj);
    JsonPtr expected = jsonParse(R"({"id":300,"name":"hi","delta":-3,"nums":[1,150],"ratio":0.5,)"
                                 R"("items":[{"key":"a","weight":1.5},{"key":"b"}]})");
    EXPECT_TRUE(json_equal(obj.get(), expected.get())) << jsonDump(obj.get());

    bytes = unhex("0a0178100301047f");
    obj = p.decode("onProto", bytes.data(), bytes.size());
    ASSERT_TRUE(obj);
    EXPECT_EQ(jsonDump(obj.get()), R"({"text":"x","values":[-1,2,-64]})");
}

TEST(Protobuf, RootMessageTypesAreFound) {
    ProtoSet p = protos();
    JsonPtr msg = jsonParse(R"({"p":{"x":5}})");
    std::string out;
    ASSERT_TRUE(p.encode("onShared", msg.get(), out));
    EXPECT_EQ(toHex(out), "0a020805");
    JsonPtr back = p.decode("onShared", out.data(), out.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(jsonDump(back.get()), R"({"p":{"x":5}})");
}

TEST(Protobuf, RefusesWhatDoesNotFit) {
    ProtoSet p = protos();
    std::string out;
    for (const char* bad : {R"({"name":"no id"})",                          // required field missing
                            R"({"id":-1,"name":"x"})",                      // negative unsigned
                            R"({"id":"1","name":"x"})",                     // text for a number
                            R"({"id":1,"name":5})",                         // number for a text
                            R"({"id":1,"name":"x","nums":3})",              // scalar for a list
                            R"({"id":18446744073709551616.0,"name":"x"})",  // 2^64
                            R"({"id":1e300,"name":"x"})"}) {
        JsonPtr msg = jsonParse(bad);
        EXPECT_FALSE(p.encode("connector.entryHandler.proto", msg.get(), out)) << bad;
    }
    JsonPtr any = jsonParse("{}");
    EXPECT_FALSE(p.encode("no.such.route", any.get(), out));
    EXPECT_FALSE(p.has("no.such.route"));
}

TEST(Protobuf, NestingStopsAtTheDepthLimit) {
    ProtoSet p = protos();
    // {"next":{"next":...{}}}, the route's own message being the first level.
    auto nested = [](int levels) {
        JsonPtr root(json_object());
        json_t* cur = root.get();
        for (int i = 1; i < levels; ++i) {
            json_t* next = json_object();
            json_object_set_new(cur, "next", next);
            cur = next;
        }
        return root;
    };
    JsonPtr deepest = nested(kMaxMessageDepth);
    std::string bytes;
    ASSERT_TRUE(p.encode("onNest", deepest.get(), bytes));
    JsonPtr back = p.decode("onNest", bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_TRUE(json_equal(back.get(), deepest.get()));

    std::string out;
    EXPECT_FALSE(p.encode("onNest", nested(kMaxMessageDepth + 1).get(), out));
    std::string deeper = "\x0a";
    appendVarint(bytes.size(), deeper);
    deeper += bytes;
    EXPECT_FALSE(p.decode("onNest", deeper.data(), deeper.size()));
}

TEST(Protobuf, DecodeStopsAtTruncatedOrOverlongInput) {
    ProtoSet p = protos();
    for (const char* bad : {"08",          // varint cut short
                            "1205616263",  // string longer than the rest
                            "2903",        // double cut short
                            "32050a"}) {   // nested message longer than the rest
        std::string b = unhex(bad);
        EXPECT_FALSE(p.decode("connector.entryHandler.proto", b.data(), b.size())) << bad;
    }
}

TEST(Protobuf, UnknownTagsAreSkippedByWireType) {
    ProtoSet p = protos();
    // tag 9 varint, tag 10 length-delimited, then id = 1.
    std::string b = unhex("48055202616208011200");
    JsonPtr obj = p.decode("connector.entryHandler.proto", b.data(), b.size());
    ASSERT_TRUE(obj);
    EXPECT_EQ(jsonDump(obj.get()), R"({"id":1,"name":""})");
}

TEST(Handshake, RequestCarriesCachedVersions) {
    JsonPtr cache = jsonParse(R"({"code":200,"sys":{"dictVersion":"dv1","dict":{"a.b.c":1},)"
                              R"("protos":{"server":{},"client":{},"version":"pv1"}}})");
    JsonPtr req = jsonParse(buildHandshake("lumira", cache.get(), nullptr));
    ASSERT_TRUE(req);
    json_t* sys = json_object_get(req.get(), "sys");
    EXPECT_STREQ(json_string_value(json_object_get(sys, "type")), "lumira");
    EXPECT_STREQ(json_string_value(json_object_get(sys, "dictVersion")), "dv1");
    EXPECT_STREQ(json_string_value(json_object_get(sys, "protoVersion")), "pv1");
    EXPECT_TRUE(json_is_object(json_object_get(req.get(), "user")));

    JsonPtr plain = jsonParse(buildHandshake("lumira", nullptr, nullptr));
    EXPECT_EQ(json_object_get(json_object_get(plain.get(), "sys"), "dictVersion"), nullptr);
}

TEST(Handshake, AnswerWithDictionaryAndProtosIsCached) {
    std::string answer = R"({"code":200,"sys":{"heartbeat":3,"useDict":true,"dict":{"a.b.c":1,"onPush":2},)"
                         R"("dictVersion":"dv1","useProto":true,"protos":{"server":{"onPush":{"__tags":{},)"
                         R"("__messages":{}}},"client":{},"version":"pv1"}}})";
    Session s;
    std::string cache;
    ASSERT_EQ(parseHandshake(answer, nullptr, s, cache), HandshakeResult::Ok);
    EXPECT_EQ(s.heartbeat, 3);
    EXPECT_EQ(s.routeToCode.at("a.b.c"), 1);
    EXPECT_EQ(s.codeToRoute.at(2), "onPush");
    EXPECT_TRUE(s.serverProtos.has("onPush"));
    ASSERT_FALSE(cache.empty());

    // Next time the server leaves both out; the cache fills them in.
    JsonPtr cached = jsonParse(cache);
    Session again;
    std::string cache2;
    ASSERT_EQ(parseHandshake(R"({"code":200,"sys":{"heartbeat":3,"useDict":true,"useProto":true}})", cached.get(),
                             again, cache2),
              HandshakeResult::Ok);
    EXPECT_EQ(again.routeToCode.at("a.b.c"), 1);
    EXPECT_TRUE(again.serverProtos.has("onPush"));
    EXPECT_TRUE(cache2.empty());
}

TEST(Handshake, RefusedAndMalformedAnswers) {
    Session s;
    std::string cache;
    EXPECT_EQ(parseHandshake(R"({"code":501})", nullptr, s, cache), HandshakeResult::Refused);
    for (const char* bad : {"", "not json", "[]", R"({"sys":{}})", R"({"code":200,"sys":5})",
                            R"({"code":200,"sys":{"useDict":true,"dict":{"a":"x"}}})",
                            R"({"code":200,"sys":{"useDict":true,"dict":{"a":70000}}})"}) {
        EXPECT_EQ(parseHandshake(bad, nullptr, s, cache), HandshakeResult::Malformed) << bad;
    }
}
