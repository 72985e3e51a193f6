#include "message.h"

namespace pomelo {
namespace {

constexpr uint8_t kRouteCompressedBit = 0x01;
constexpr uint8_t kGzipBit = 0x10;
constexpr int kMaxIdBytes = 5;

bool hasId(MessageType t) { return t == MessageType::Request || t == MessageType::Response; }
bool hasRoute(MessageType t) { return t != MessageType::Response; }

}  // namespace

void appendVarint(uint64_t value, std::string& out) {
    do {
        uint8_t byte = value & 0x7F;
        value >>= 7;
        if (value != 0) {
            byte |= 0x80;
        }
        out.push_back(static_cast<char>(byte));
    } while (value != 0);
}

bool encodeMessage(const Message& msg, std::string& out) {
    if (!encodeMessageHead(msg, out)) {
        return false;
    }
    out.append(msg.body);
    return true;
}

bool encodeMessageHead(const Message& msg, std::string& out) {
    if (hasRoute(msg.type) && !msg.compressed && msg.route.size() > kMaxRouteLength) {
        return false;
    }
    uint8_t flag = static_cast<uint8_t>(static_cast<uint8_t>(msg.type) << 1);
    if (hasRoute(msg.type) && msg.compressed) {
        flag |= kRouteCompressedBit;
    }
    out.push_back(static_cast<char>(flag));
    if (hasId(msg.type)) {
        appendVarint(msg.id, out);
    }
    if (hasRoute(msg.type)) {
        if (msg.compressed) {
            out.push_back(static_cast<char>(msg.routeCode >> 8));
            out.push_back(static_cast<char>(msg.routeCode & 0xFF));
        } else {
            out.push_back(static_cast<char>(msg.route.size()));
            out.append(msg.route);
        }
    }
    return true;
}

bool decodeMessage(const char* data, size_t size, Message& out) {
    size_t pos = 0;
    if (!decodeMessageHead(data, size, out, pos)) {
        return false;
    }
    out.body.assign(data + pos, size - pos);
    return true;
}

bool decodeMessageHead(const char* data, size_t size, Message& out, size_t& bodyPos) {
    auto p = reinterpret_cast<const unsigned char*>(data);
    size_t pos = 0;
    if (size < 1) {
        return false;
    }
    uint8_t flag = p[pos++];
    if (flag & kGzipBit) {
        return false;
    }
    uint8_t type = (flag >> 1) & 0x07;
    if (type > static_cast<uint8_t>(MessageType::Push)) {
        return false;
    }
    out = Message{};
    out.type = static_cast<MessageType>(type);
    if (hasId(out.type)) {
        uint64_t id = 0;
        int i = 0;
        for (;; ++i) {
            if (i == kMaxIdBytes || pos >= size) {
                return false;
            }
            uint8_t b = p[pos++];
            id |= uint64_t(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) {
                break;
            }
        }
        if (id > UINT32_MAX) {
            return false;
        }
        out.id = static_cast<uint32_t>(id);
    }
    if (hasRoute(out.type)) {
        out.compressed = (flag & kRouteCompressedBit) != 0;
        if (out.compressed) {
            if (size - pos < 2) {
                return false;
            }
            out.routeCode = static_cast<uint16_t>((p[pos] << 8) | p[pos + 1]);
            pos += 2;
        } else {
            if (pos >= size) {
                return false;
            }
            size_t len = p[pos++];
            if (size - pos < len) {
                return false;
            }
            out.route.assign(data + pos, len);
            pos += len;
        }
    }
    bodyPos = pos;
    return true;
}

}  // namespace pomelo
