#include "richlabel/markup.h"

#include <cfloat>
#include <climits>
#include <string_view>

#include "engine/text/text_engine.h"

namespace cocos2d::richlabel {

namespace {

constexpr std::size_t kNone = std::u16string::npos;

bool equalsAscii(const char16_t* units, std::size_t start, std::size_t end, const char* name) {
    std::size_t i = start;
    for (; *name; ++name, ++i) {
        if (i >= end || units[i] != static_cast<char16_t>(*name)) {
            return false;
        }
    }
    return i == end;
}

std::string utf8Of(const std::u16string& s, std::size_t start, std::size_t end) {
    return text::utf8FromUtf16(std::u16string_view(s).substr(start, end - start));
}

bool isBlank(char16_t u) { return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f' || u == '\v'; }

// Steps over the blanks and the sign that lead a number; whether it is
// negative.
bool skipBlanksAndSign(const std::u16string& s, std::size_t& i, std::size_t end) {
    while (i < end && isBlank(s[i])) {
        ++i;
    }
    bool negative = false;
    if (i < end && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    return negative;
}

// The leading decimal integer of [start, end), as atoi reads it; 0 if none.
// Saturates instead of overflowing.
int leadingInt(const std::u16string& s, std::size_t start, std::size_t end) {
    std::size_t i = start;
    const bool negative = skipBlanksAndSign(s, i, end);
    long long value = 0;
    for (; i < end && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        if (value > INT_MAX) {
            return negative ? INT_MIN : INT_MAX;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

// The leading decimal number (digits, a point, digits) of [start, end); 0 if
// none. Always finite.
float leadingNumber(const std::u16string& s, std::size_t start, std::size_t end) {
    std::size_t i = start;
    const bool negative = skipBlanksAndSign(s, i, end);
    double value = 0;
    for (; i < end && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
    }
    if (i < end && s[i] == '.') {
        double scale = 0.1;
        for (++i; i < end && s[i] >= '0' && s[i] <= '9'; ++i) {
            value += (s[i] - '0') * scale;
            scale /= 10;
        }
    }
    if (value > FLT_MAX) {
        value = FLT_MAX;
    }
    return static_cast<float>(negative ? -value : value);
}

// Pieces of [start, end) split at every single blank.
std::vector<std::pair<std::size_t, std::size_t>> splitAt(const std::u16string& s, std::size_t start, std::size_t end,
                                                         char16_t separator) {
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    std::size_t from = start;
    for (std::size_t i = start; i < end; ++i) {
        if (s[i] == separator) {
            pieces.emplace_back(from, i);
            from = i + 1;
        }
    }
    pieces.emplace_back(from, end);
    return pieces;
}

void parseImage(const std::u16string& s, std::size_t start, std::size_t end, Span& span) {
    const auto pieces = splitAt(s, start, end, u' ');
    span.pictureName = utf8Of(s, pieces[0].first, pieces[0].second);
    span.scaleX = 1;
    span.scaleY = 1;
    span.w = 0;
    span.h = 0;
    for (std::size_t p = 1; p < pieces.size(); ++p) {
        const auto parts = splitAt(s, pieces[p].first, pieces[p].second, u'=');
        if (parts.size() != 2) {
            continue;
        }
        const auto [ks, ke] = parts[0];
        const float value = leadingNumber(s, parts[1].first, parts[1].second);
        if (equalsAscii(s.data(), ks, ke, "scale")) {
            span.scaleX = value;
            span.scaleY = value;
        } else if (equalsAscii(s.data(), ks, ke, "scalex")) {
            span.scaleX = value;
        } else if (equalsAscii(s.data(), ks, ke, "scaley")) {
            span.scaleY = value;
        } else if (equalsAscii(s.data(), ks, ke, "w")) {
            span.w = value;
        } else if (equalsAscii(s.data(), ks, ke, "h")) {
            span.h = value;
        }
    }
}

void parseLink(const std::u16string& s, std::size_t start, std::size_t end, Span& span) {
    for (const auto& piece : splitAt(s, start, end, u' ')) {
        const auto parts = splitAt(s, piece.first, piece.second, u'=');
        if (parts.size() != 2) {
            continue;
        }
        const auto [ks, ke] = parts[0];
        const auto [vs, ve] = parts[1];
        if (equalsAscii(s.data(), ks, ke, "bg")) {
            span.bg = parseColor(s.data() + vs, ve - vs);
        } else if (equalsAscii(s.data(), ks, ke, "bg_click")) {
            span.bgClick = parseColor(s.data() + vs, ve - vs);
        }
    }
}

// A tag attempt at the "[" at k. On success the working span holds the tag
// and *next is the unit after its "]".
bool readTag(const std::u16string& s, std::size_t k, std::size_t position, Span& work, std::size_t* next) {
    const std::size_t n = s.size();
    const bool closing = k + 1 < n && s[k + 1] == u'/';
    std::size_t nameStart = 0;
    std::size_t nameEnd = 0;
    std::size_t valueStart = kNone;
    std::size_t valueEnd = kNone;
    if (closing) {
        nameStart = k + 2;
        nameEnd = s.find(u']', nameStart);
        if (nameEnd == kNone) {
            return false;
        }
        *next = nameEnd + 1;
    } else {
        nameStart = k + 1;
        nameEnd = s.find_first_of(u" =]", nameStart);
        if (nameEnd == kNone) {
            return false;
        }
        if (s[nameEnd] == u']') {
            *next = nameEnd + 1;
        } else {
            if (nameEnd + 1 >= n) {
                return false;
            }
            valueStart = nameEnd + 1;
            valueEnd = s.find(u']', valueStart);
            if (valueEnd == kNone) {
                return false;
            }
            *next = valueEnd + 1;
        }
    }
    const int type = checkTagName(s.data(), nameStart, nameEnd);
    if (type == kTagNone) {
        return false;
    }
    work.type = type;
    work.closing = closing;
    work.position = position;
    work.hasValue = !closing && valueStart != kNone;
    if (closing) {
        return true;
    }
    if (!work.hasValue) {
        // An image tag without a value names no picture.
        if (type == kTagImage) {
            work.pictureName.clear();
            work.scaleX = work.scaleY = 1;
            work.w = work.h = 0;
        }
        return true;
    }
    switch (type) {
        case kTagColor:
            work.color = parseColor(s.data() + valueStart, valueEnd - valueStart);
            break;
        case kTagFont:
            work.fontName = utf8Of(s, valueStart, valueEnd);
            break;
        case kTagSize:
            work.size = leadingInt(s, valueStart, valueEnd);
            break;
        case kTagImage:
            parseImage(s, valueStart, valueEnd, work);
            break;
        case kTagLink:
            parseLink(s, valueStart, valueEnd, work);
            break;
        default:
            break;
    }
    return true;
}

}  // namespace

int checkTagName(const char16_t* units, std::size_t start, std::size_t end) {
    static const char* const kNames[] = {"color", "font", "size", "b", "i", "u", "image", "link"};
    for (int i = 0; i < 8; ++i) {
        if (equalsAscii(units, start, end, kNames[i])) {
            return i + 1;
        }
    }
    return kTagNone;
}

uint32_t parseColor(const char16_t* units, std::size_t count) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned c = units[i] & 0xFF;
        value <<= 4;
        if (c >= '0' && c <= '9') {
            value += c - '0';
        } else if (c >= 'a' && c <= 'f') {
            value += c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            value += c - 'A' + 10;
        }
    }
    return value;
}

Markup scanMarkup(const std::u16string& text) {
    Markup out;
    out.plain.reserve(text.size());
    Span work;
    const std::size_t n = text.size();
    std::size_t k = 0;
    while (k < n) {
        const char16_t u = text[k];
        if (u == u'[') {
            std::size_t next = 0;
            if (readTag(text, k, out.plain.size(), work, &next)) {
                out.spans.push_back(work);
                k = next;
            } else {
                // Only the "[" goes: the rest is read again as text.
                ++k;
            }
        } else if (u == u']') {
            ++k;
        } else if (u == u'\\') {
            if (k + 1 >= n) {
                out.plain.push_back(u);
                ++k;
            } else if (text[k + 1] == u'[' || text[k + 1] == u']') {
                out.plain.push_back(text[k + 1]);
                k += 2;
            } else {
                ++k;
            }
        } else {
            out.plain.push_back(u);
            ++k;
        }
    }
    return out;
}

}  // namespace cocos2d::richlabel
