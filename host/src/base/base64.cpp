#include "host/string_pack.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Groups of three input bytes per output line: 19 groups make 76 characters.
constexpr int kGroupsPerLine = 19;

unsigned sextet(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned>(c - 'A');
    if (c >= 'a' && c <= 'z') return static_cast<unsigned>(c - 'a') + 26;
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0') + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return 0;
}

}  // namespace

std::string base64Encode(const unsigned char* data, int length) {
    std::string out;
    if (!data || length <= 0) return out;
    const int groups = length / 3;
    out.reserve(static_cast<std::size_t>(groups + 1) * 4 + static_cast<std::size_t>(groups / kGroupsPerLine) * 2);
    int inLine = 0;
    for (int g = 0; g < groups; ++g) {
        const unsigned char* p = data + g * 3;
        const unsigned v = (p[0] << 16) | (p[1] << 8) | p[2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
        if (++inLine == kGroupsPerLine) {
            out += "\r\n";
            inLine = 0;
        }
    }
    const unsigned char* tail = data + groups * 3;
    switch (length - groups * 3) {
        case 1: {
            const unsigned v = tail[0] << 16;
            out += kAlphabet[(v >> 18) & 63];
            out += kAlphabet[(v >> 12) & 63];
            out += "==";
            break;
        }
        case 2: {
            const unsigned v = (tail[0] << 16) | (tail[1] << 8);
            out += kAlphabet[(v >> 18) & 63];
            out += kAlphabet[(v >> 12) & 63];
            out += kAlphabet[(v >> 6) & 63];
            out += '=';
            break;
        }
        default:
            break;
    }
    return out;
}

std::string base64Decode(const char* text, int length, int& decodedLength) {
    std::string out;
    decodedLength = 0;
    if (!text || length <= 0) return out;
    out.reserve(static_cast<std::size_t>(length) / 4 * 3 + 3);
    int i = 0;
    while (i < length) {
        if (text[i] == '\n' || text[i] == '\r') {
            ++i;
            continue;
        }
        // A group cut short by the end of the text reads its missing
        // characters as padding.
        const int have = length - i < 4 ? length - i : 4;
        const char c0 = text[i];
        const char c1 = have > 1 ? text[i + 1] : '=';
        const char c2 = have > 2 ? text[i + 2] : '=';
        const char c3 = have > 3 ? text[i + 3] : '=';
        i += have;
        if (have < 2) break;  // one character carries no whole byte
        const unsigned v = (sextet(c0) << 18) | (sextet(c1) << 12) | (sextet(c2) << 6) | sextet(c3);
        out += static_cast<char>((v >> 16) & 0xff);
        if (c2 != '=') out += static_cast<char>((v >> 8) & 0xff);
        if (c3 != '=') out += static_cast<char>(v & 0xff);
    }
    decodedLength = static_cast<int>(out.size());
    return out;
}
