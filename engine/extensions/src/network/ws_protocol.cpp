#include "network/ws_protocol.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>
#include <cstring>

namespace cocos2d {
namespace extension {
namespace ws {

namespace {

const char kGuid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

std::string base64(const unsigned char* data, size_t size) {
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), data, static_cast<int>(size));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

// The comma-separated tokens of a header value, trimmed.
std::vector<std::string> tokens(const std::string& value) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= value.size()) {
        size_t comma = value.find(',', start);
        if (comma == std::string::npos) comma = value.size();
        std::string t = trim(value.substr(start, comma - start));
        if (!t.empty()) out.push_back(t);
        start = comma + 1;
    }
    return out;
}

bool printable(const std::string& s) {
    for (unsigned char c : s) {
        if (c <= 0x20 || c >= 0x7F) return false;
    }
    return true;
}

// A close code a peer may send (RFC 6455 7.4).
bool sendableCode(int code) {
    if (code >= 3000 && code <= 4999) return true;
    if (code < 1000 || code > 1014) return false;
    return code != 1004 && code != 1005 && code != 1006;
}

}  // namespace

bool parseUrl(const std::string& text, Url& url) {
    if (text.size() > 4096 || !printable(text)) return false;
    std::string rest;
    if (lower(text.substr(0, 5)) == "ws://") {
        url.tls = false;
        rest = text.substr(5);
    } else if (lower(text.substr(0, 6)) == "wss://") {
        url.tls = true;
        rest = text.substr(6);
    } else {
        return false;
    }
    if (rest.find('#') != std::string::npos) return false;
    size_t end = rest.find_first_of("/?");
    std::string authority = rest.substr(0, end);
    url.resource = end == std::string::npos ? "/" : rest.substr(end);
    if (url.resource[0] == '?') url.resource.insert(0, "/");
    if (authority.empty() || authority.find('@') != std::string::npos) return false;
    std::string port;
    if (authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos || close == 1) return false;
        url.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return false;
            port = authority.substr(close + 2);
            if (port.empty()) return false;
        }
        if (url.host.find_first_not_of("0123456789abcdefABCDEF:.") != std::string::npos) return false;
    } else {
        size_t colon = authority.find(':');
        url.host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            port = authority.substr(colon + 1);
            if (port.empty()) return false;
        }
        if (url.host.empty() || url.host.find_first_of("[]") != std::string::npos) return false;
    }
    url.port = url.tls ? 443 : 80;
    if (!port.empty()) {
        if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
        url.port = std::stoi(port);
        if (url.port < 1 || url.port > 65535) return false;
    }
    const bool ipv6 = authority[0] == '[';
    url.hostHeader = ipv6 ? "[" + url.host + "]" : url.host;
    if (url.port != (url.tls ? 443 : 80)) url.hostHeader += ":" + std::to_string(url.port);
    return true;
}

bool isProtocolToken(const std::string& name) {
    if (name.empty() || name.size() > 256 || !printable(name)) return false;
    return name.find_first_of("()<>@,;:\\\"/[]?={}") == std::string::npos;
}

std::string makeKey() {
    unsigned char nonce[16];
    if (RAND_bytes(nonce, sizeof nonce) != 1) return std::string();
    return base64(nonce, sizeof nonce);
}

std::string acceptFor(const std::string& key) {
    const std::string text = key + kGuid;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha1(), nullptr) != 1) return std::string();
    return base64(digest, size);
}

std::string handshakeRequest(const Url& url, const std::string& key, const std::vector<std::string>& protocols) {
    std::string r = "GET " + url.resource + " HTTP/1.1\r\nHost: " + url.hostHeader +
                    "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key +
                    "\r\nSec-WebSocket-Version: 13\r\n";
    if (!protocols.empty()) {
        r += "Sec-WebSocket-Protocol: ";
        for (size_t i = 0; i < protocols.size(); ++i) r += (i ? ", " : "") + protocols[i];
        r += "\r\n";
    }
    return r + "\r\n";
}

HandshakeAnswer readHandshakeAnswer(const std::string& in, const std::string& key,
                                    const std::vector<std::string>& offered) {
    HandshakeAnswer a;
    const size_t end = in.find("\r\n\r\n");
    if (end == std::string::npos || end + 4 > kMaxHandshakeSize) {
        if (end != std::string::npos || in.size() >= kMaxHandshakeSize) {
            a.result = HandshakeAnswer::Refused;
            a.reason = "handshake answer too long";
        }
        return a;
    }
    a.size = end + 4;
    a.result = HandshakeAnswer::Refused;
    const std::string head = in.substr(0, end + 2);
    size_t lineEnd = head.find("\r\n");
    const std::string status = head.substr(0, lineEnd);
    if (status.compare(0, 9, "HTTP/1.1 ") != 0 || status.compare(9, 3, "101") != 0 ||
        (status.size() > 12 && status[12] != ' ')) {
        a.reason = "handshake answered '" + status.substr(0, 64) + "'";
        return a;
    }
    bool upgrade = false, connection = false;
    std::string accept;
    int acceptCount = 0;
    bool protocolSeen = false;
    for (size_t pos = lineEnd + 2; pos < head.size();) {
        size_t next = head.find("\r\n", pos);
        const std::string line = head.substr(pos, next - pos);
        pos = next + 2;
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) {
            a.reason = "malformed handshake header";
            return a;
        }
        const std::string name = lower(trim(line.substr(0, colon)));
        const std::string value = trim(line.substr(colon + 1));
        if (name == "upgrade") {
            upgrade = lower(value) == "websocket";
        } else if (name == "connection") {
            for (const std::string& t : tokens(value)) connection = connection || lower(t) == "upgrade";
        } else if (name == "sec-websocket-accept") {
            ++acceptCount;  // more than one is never accepted
            accept = value;
        } else if (name == "sec-websocket-extensions") {
            if (!value.empty()) {
                a.reason = "extension not offered";
                return a;
            }
        } else if (name == "sec-websocket-protocol") {
            if (protocolSeen || value.empty()) {
                a.reason = "sub-protocol not offered";
                return a;
            }
            protocolSeen = true;
            a.protocol = value;
        }
    }
    if (!upgrade || !connection) {
        a.reason = "no upgrade to websocket";
        return a;
    }
    if (acceptCount != 1 || accept.empty() || accept != acceptFor(key)) {
        a.reason = "wrong Sec-WebSocket-Accept";
        return a;
    }
    if (protocolSeen) {
        bool ours = false;
        for (const std::string& p : offered) ours = ours || p == a.protocol;
        if (!ours) {
            a.reason = "sub-protocol not offered";
            return a;
        }
    }
    a.result = HandshakeAnswer::Accepted;
    return a;
}

void appendFrame(std::string& out, Opcode opcode, const char* payload, size_t size, const uint8_t mask[4]) {
    const size_t start = out.size();
    size_t header = 2 + 4 + (size < 126 ? 0 : size <= 0xFFFF ? 2 : 8);
    out.resize(start + header + size);
    char* p = &out[start];
    p[0] = static_cast<char>(0x80 | opcode);
    if (size < 126) {
        p[1] = static_cast<char>(0x80 | size);
        p += 2;
    } else if (size <= 0xFFFF) {
        p[1] = static_cast<char>(0x80 | 126);
        p[2] = static_cast<char>(size >> 8);
        p[3] = static_cast<char>(size);
        p += 4;
    } else {
        p[1] = static_cast<char>(0x80 | 127);
        for (int i = 0; i < 8; ++i) p[2 + i] = static_cast<char>(static_cast<uint64_t>(size) >> (56 - 8 * i));
        p += 10;
    }
    std::memcpy(p, mask, 4);
    p += 4;
    // Masked a word at a time where the payload allows.
    uint32_t word;
    std::memcpy(&word, mask, 4);
    size_t i = 0;
    for (; i + 4 <= size; i += 4) {
        uint32_t chunk;
        std::memcpy(&chunk, payload + i, 4);
        chunk ^= word;
        std::memcpy(p + i, &chunk, 4);
    }
    for (; i < size; ++i) p[i] = static_cast<char>(payload[i] ^ mask[i & 3]);
}

std::string closePayload(int code, const std::string& reason) {
    std::string p;
    p += static_cast<char>((code >> 8) & 0xFF);
    p += static_cast<char>(code & 0xFF);
    // A control frame carries at most 125 bytes; the reason is cut on a
    // character boundary.
    size_t n = std::min<size_t>(reason.size(), 123);
    while (n > 0 && n < reason.size() && (static_cast<unsigned char>(reason[n]) & 0xC0) == 0x80) --n;
    return p + reason.substr(0, n);
}

bool isValidUtf8(const char* text, size_t size) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < size) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t n;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (size - i <= n) return false;
        for (size_t k = 1; k <= n; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += n + 1;
    }
    return true;
}

bool readClosePayload(const std::string& payload, int& code, std::string& reason) {
    reason.clear();
    if (payload.empty()) {
        code = kCloseNoStatus;
        return true;
    }
    if (payload.size() < 2) return false;
    code = (static_cast<unsigned char>(payload[0]) << 8) | static_cast<unsigned char>(payload[1]);
    if (!sendableCode(code) || !isValidUtf8(payload.data() + 2, payload.size() - 2)) return false;
    reason = payload.substr(2);
    return true;
}

FrameReader::Result FrameReader::fail(int code, const char* reason) {
    failCode_ = code;
    failReason_ = reason;
    return Result::Failed;
}

FrameReader::Result FrameReader::read(std::string& in, std::vector<Incoming>& out) {
    size_t pos = 0;
    Result result = Result::Ok;
    while (!closed_ && in.size() - pos >= 2) {
        const auto* p = reinterpret_cast<const unsigned char*>(in.data() + pos);
        const size_t avail = in.size() - pos;
        const bool fin = (p[0] & 0x80) != 0;
        const auto opcode = static_cast<Opcode>(p[0] & 0x0F);
        if ((p[0] & 0x70) != 0) {
            result = fail(kCloseProtocolError, "reserved bits set");
            break;
        }
        if ((p[1] & 0x80) != 0) {
            result = fail(kCloseProtocolError, "masked frame from the server");
            break;
        }
        const bool control = (opcode & 0x08) != 0;
        if (opcode != kContinuation && opcode != kText && opcode != kBinary && opcode != kClose && opcode != kPing &&
            opcode != kPong) {
            result = fail(kCloseProtocolError, "reserved opcode");
            break;
        }
        uint64_t length = p[1] & 0x7F;
        size_t header = 2;
        if (length == 126) {
            if (avail < 4) break;
            length = (uint64_t(p[2]) << 8) | p[3];
            header = 4;
        } else if (length == 127) {
            if (avail < 10) break;
            length = 0;
            for (int i = 0; i < 8; ++i) length = (length << 8) | p[2 + i];
            header = 10;
        }
        if (control && (!fin || length > 125)) {
            result = fail(kCloseProtocolError, "fragmented or long control frame");
            break;
        }
        if (!control) {
            if (opcode == kContinuation && !fragmented_) {
                result = fail(kCloseProtocolError, "continuation without a message");
                break;
            }
            if (opcode != kContinuation && fragmented_) {
                result = fail(kCloseProtocolError, "new message inside a fragmented one");
                break;
            }
            // Refused from the header: nothing of it is kept.
            if (length > kMaxMessageSize || message_.size() + length > kMaxMessageSize) {
                result = fail(kCloseTooBig, "message too big");
                break;
            }
        }
        if (avail - header < length) break;
        const char* payload = in.data() + pos + header;
        pos += header + static_cast<size_t>(length);
        if (control) {
            out.push_back(Incoming{opcode, std::string(payload, static_cast<size_t>(length))});
            if (opcode == kClose) {
                int code;
                std::string reason;
                if (!readClosePayload(out.back().data, code, reason)) {
                    out.pop_back();
                    result = fail(kCloseProtocolError, "malformed close frame");
                }
                closed_ = true;  // nothing after a close frame counts
                break;
            }
            continue;
        }
        if (opcode != kContinuation) {
            messageOpcode_ = opcode;
            fragmented_ = true;
        }
        message_.append(payload, static_cast<size_t>(length));
        if (!fin) continue;
        fragmented_ = false;
        if (messageOpcode_ == kText && !isValidUtf8(message_.data(), message_.size())) {
            result = fail(kCloseInvalidData, "text that is not UTF-8");
            break;
        }
        out.push_back(Incoming{messageOpcode_, std::string()});
        out.back().data.swap(message_);
    }
    in.erase(0, closed_ ? in.size() : pos);
    return result;
}

}  // namespace ws
}  // namespace extension
}  // namespace cocos2d
