// The WebSocket protocol (RFC 6455) as the client speaks it, without any
// I/O: the URL, the opening handshake, frames in both directions and the
// checks a server's frames must pass. Everything read here comes from the
// network and is bounded before it is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cocos2d {
namespace extension {
namespace ws {

// A message (all its fragments together) larger than this closes the link
// with 1009; a frame that announces more is refused from its header.
constexpr size_t kMaxMessageSize = 16 * 1024 * 1024;
// The server's handshake answer, headers included.
constexpr size_t kMaxHandshakeSize = 16 * 1024;

enum Opcode : uint8_t {
    kContinuation = 0x0,
    kText = 0x1,
    kBinary = 0x2,
    kClose = 0x8,
    kPing = 0x9,
    kPong = 0xA,
};

// Close codes the client sends or reports.
enum CloseCode : int {
    kCloseNormal = 1000,
    kCloseProtocolError = 1002,
    kCloseNoStatus = 1005,   // a close frame without a code (never sent)
    kCloseAbnormal = 1006,   // the link ended without a close frame (never sent)
    kCloseInvalidData = 1007,
    kCloseTooBig = 1009,
};

struct Url {
    bool tls = false;
    std::string host;        // without brackets for IPv6
    int port = 0;
    std::string resource;    // path and query, "/" at least
    std::string hostHeader;  // host[:port] as the Host header names it
};

// ws:// or wss:// with a host, an optional port (1-65535) and an optional
// path and query; no user part, no fragment, no bytes outside printable
// ASCII. False for anything else.
bool parseUrl(const std::string& text, Url& url);

// A sub-protocol name: an HTTP token (no separators, spaces or controls).
bool isProtocolToken(const std::string& name);

// A new Sec-WebSocket-Key: 16 random bytes in base64; "" when the random
// source fails.
std::string makeKey();
// The Sec-WebSocket-Accept a server must answer `key` with.
std::string acceptFor(const std::string& key);

std::string handshakeRequest(const Url& url, const std::string& key, const std::vector<std::string>& protocols);

struct HandshakeAnswer {
    enum Result { Incomplete, Accepted, Refused } result = Incomplete;
    size_t size = 0;       // bytes of the answer (frames may follow them)
    std::string protocol;  // the sub-protocol the server chose, if any
    std::string reason;    // why it was refused
};

// Reads the server's answer from the start of `in`: 101 with the upgrade
// headers, the right accept value, no extension and, if any, one of the
// offered sub-protocols. Incomplete until the blank line; refused past
// kMaxHandshakeSize.
HandshakeAnswer readHandshakeAnswer(const std::string& in, const std::string& key,
                                    const std::vector<std::string>& offered);

// Appends one masked frame (FIN set) holding `size` bytes of `payload`.
void appendFrame(std::string& out, Opcode opcode, const char* payload, size_t size, const uint8_t mask[4]);
// A close frame's payload: the code and as much of the reason as fits.
std::string closePayload(int code, const std::string& reason);

bool isValidUtf8(const char* text, size_t size);

// A message or control frame from the server, as the reader hands it over.
struct Incoming {
    Opcode opcode;     // kText, kBinary (whole messages), kClose, kPing, kPong
    std::string data;  // the message, or the control frame's payload
};

// Cuts the server's byte stream into frames and whole messages.
class FrameReader {
public:
    enum class Result { Ok, Failed };

    // Reads every whole frame from `in` (consumed bytes are removed), each
    // control frame and whole message appended to `out`. Failed with the
    // close code to send: 1002 for a frame the protocol forbids (masked,
    // reserved bits or opcodes, a bad fragment sequence, a long or
    // fragmented control frame, a bad close payload), 1007 for text that is
    // not UTF-8, 1009 past kMaxMessageSize.
    Result read(std::string& in, std::vector<Incoming>& out);
    int failCode() const { return failCode_; }
    const std::string& failReason() const { return failReason_; }

private:
    Result fail(int code, const char* reason);

    bool fragmented_ = false;
    bool closed_ = false;  // a close frame was read
    Opcode messageOpcode_ = kText;
    std::string message_;
    int failCode_ = 0;
    std::string failReason_;
};

// A close frame's payload read: its code (1005 without one) and reason;
// false when it is malformed (one byte, a code not to be sent, a reason that
// is not UTF-8).
bool readClosePayload(const std::string& payload, int& code, std::string& reason);

}  // namespace ws
}  // namespace extension
}  // namespace cocos2d
