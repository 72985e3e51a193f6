// Bytes as lower-case hexadecimal, for comparing binary output in tests.
#pragma once

#include <string>

namespace lumira_testing {

inline std::string toHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

}  // namespace lumira_testing
