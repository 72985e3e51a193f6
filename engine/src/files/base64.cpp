#include "engine/base64.h"

#include <cstddef>
#include <vector>

namespace cocos2d {

namespace {

int sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out) {
    if (!out) return -1;
    *out = nullptr;
    if (!in && inLength > 0) return -1;
    std::vector<unsigned char> bytes;
    bytes.reserve(inLength / 4 * 3 + 3);
    unsigned int group = 0;
    int inGroup = 0;
    int padding = 0;
    for (unsigned int i = 0; i < inLength; ++i) {
        const unsigned char c = in[i];
        if (blank(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int v = sextet(c);
        // Nothing but blanks and padding may follow the padding.
        if (v < 0 || padding > 0) return -1;
        group = (group << 6) | static_cast<unsigned int>(v);
        if (++inGroup == 4) {
            bytes.push_back(static_cast<unsigned char>(group >> 16));
            bytes.push_back(static_cast<unsigned char>(group >> 8));
            bytes.push_back(static_cast<unsigned char>(group));
            group = 0;
            inGroup = 0;
        }
    }
    // A last group of 2 or 3 characters holds 1 or 2 bytes; padding, when
    // present, completes it to 4.
    if (inGroup == 1 || (padding > 0 && inGroup + padding != 4) || padding > 2) return -1;
    if (inGroup == 2) {
        bytes.push_back(static_cast<unsigned char>(group >> 4));
    } else if (inGroup == 3) {
        bytes.push_back(static_cast<unsigned char>(group >> 10));
        bytes.push_back(static_cast<unsigned char>(group >> 2));
    }
    if (bytes.size() > 0x7FFFFFFFu) return -1;
    *out = new unsigned char[bytes.empty() ? 1 : bytes.size()];
    for (std::size_t i = 0; i < bytes.size(); ++i) (*out)[i] = bytes[i];
    return static_cast<int>(bytes.size());
}

}  // namespace cocos2d
