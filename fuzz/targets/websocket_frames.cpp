// The WebSocket reader on any server byte stream: first the handshake
// answer, then frames, cut into chunks at points the input chooses. The
// messages and the end found do not depend on the chunking, and every
// message kept stays within the cap (text ones being UTF-8).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "network/ws_protocol.h"

namespace ws = cocos2d::extension::ws;

namespace {

struct Outcome {
    std::vector<ws::Incoming> messages;
    ws::FrameReader::Result result = ws::FrameReader::Result::Ok;
    int code = 0;
};

Outcome readAll(const char* stream, size_t length, size_t step) {
    Outcome out;
    ws::FrameReader reader;
    std::string in;
    for (size_t at = 0; at < length && out.result == ws::FrameReader::Result::Ok; at += step) {
        in.append(stream + at, std::min(step, length - at));
        out.result = reader.read(in, out.messages);
    }
    if (out.result == ws::FrameReader::Result::Failed) out.code = reader.failCode();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t step = data[0] % 16 + 1;
    const std::string stream(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string key = "dGhlIHNhbXBsZSBub25jZQ==";
    const ws::HandshakeAnswer answer = ws::readHandshakeAnswer(stream, key, {"chat"});
    if (answer.result == ws::HandshakeAnswer::Accepted && answer.size > stream.size())
        fuzz_support::broken("an answer longer than its input");
    if (answer.result == ws::HandshakeAnswer::Incomplete && stream.size() >= ws::kMaxHandshakeSize)
        fuzz_support::broken("an unbounded answer");

    const Outcome whole = readAll(stream.data(), stream.size(), stream.size() ? stream.size() : 1);
    const Outcome chunked = readAll(stream.data(), stream.size(), step);
    if (whole.result != chunked.result || whole.code != chunked.code) fuzz_support::broken("end depends on chunking");
    if (whole.messages.size() != chunked.messages.size()) fuzz_support::broken("messages depend on chunking");
    for (size_t i = 0; i < whole.messages.size(); ++i) {
        const ws::Incoming& m = whole.messages[i];
        if (m.opcode != chunked.messages[i].opcode || m.data != chunked.messages[i].data)
            fuzz_support::broken("a message differs by chunking");
        if (m.data.size() > ws::kMaxMessageSize) fuzz_support::broken("a message past the cap");
        if (m.opcode == ws::kText && !ws::isValidUtf8(m.data.data(), m.data.size()))
            fuzz_support::broken("text that is not UTF-8");
    }
    return 0;
}
