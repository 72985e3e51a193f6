/*
 * Formats printf-style text into std::string, so output is never truncated. A 256-byte stack
 * buffer covers short texts, and longer ones are formatted again into a string sized from the
 * first pass's length.
 */
#include "text_format.h"

#include <cstdio>

namespace CorvaneBattle {

std::string vformatText(const char* format, va_list args) {
    char small[256];
    va_list copy;
    // The copy is consumed by the first pass, which keeps args usable for the second vsnprintf.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    // The extra byte holds vsnprintf's terminator, which resize then drops.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), format, args);
    text.resize(static_cast<size_t>(n));
    return text;
}

std::string formatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformatText(format, args);
    va_end(args);
    return text;
}

void appendText(std::string& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    out += vformatText(format, args);
    va_end(args);
}

}  // namespace CorvaneBattle
