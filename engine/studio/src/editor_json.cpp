#include "editor_json.h"

#include <rapidjson/error/en.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace cocos2d {
namespace extension {

namespace {

// The deepest nesting of arrays and objects in the text, stopping once it
// passes limit.
int nestingOf(const char* text, size_t length, int limit) {
    int depth = 0;
    int deepest = 0;
    const char* p = text;
    const char* end = text + length;
    while (p < end) {
        const char c = *p++;
        if (c == '"') {
            // To the closing quote: one preceded by an even run of backslashes.
            for (;;) {
                const char* quote = static_cast<const char*>(std::memchr(p, '"', static_cast<size_t>(end - p)));
                if (!quote) return deepest;
                const char* q = quote;
                while (q > p && q[-1] == '\\') --q;
                p = quote + 1;
                if ((quote - q) % 2 == 0) break;
            }
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) {
                break;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

namespace {

// Skips a leading byte-order mark and refuses text nested too deep.
bool prepare(const char** text, size_t* length, int maxNesting, std::string* why) {
    const char* t = *text;
    if (*length >= 3 && static_cast<unsigned char>(t[0]) == 0xEF && static_cast<unsigned char>(t[1]) == 0xBB &&
        static_cast<unsigned char>(t[2]) == 0xBF) {
        *text += 3;
        *length -= 3;
    }
    if (nestingOf(*text, *length, maxNesting) > maxNesting) {
        char message[96];
        std::snprintf(message, sizeof message, "nested deeper than %d levels, refused", maxNesting);
        *why = message;
        return false;
    }
    return true;
}

bool checkParsed(const rapidjson::Document& doc, std::string* why) {
    if (doc.HasParseError()) {
        char message[96];
        std::snprintf(message, sizeof message, "not JSON (%s at byte %zu)", rapidjson::GetParseError_En(doc.GetParseError()),
                      doc.GetErrorOffset());
        *why = message;
        return false;
    }
    if (!doc.IsObject()) {
        *why = "not a JSON object";
        return false;
    }
    return true;
}

}  // namespace

bool parseEditorJson(const char* text, size_t length, int maxNesting, rapidjson::Document* doc, std::string* why) {
    if (!prepare(&text, &length, maxNesting, why)) return false;
    doc->Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(text, length);
    return checkParsed(*doc, why);
}

bool parseEditorJsonInsitu(char* text, size_t length, int maxNesting, rapidjson::Document* doc, std::string* why) {
    text[length] = 0;
    const char* start = text;
    if (!prepare(&start, &length, maxNesting, why)) return false;
    // The in-place parse stops at the first 0 byte: one inside the text would
    // silently cut it short.
    if (std::memchr(start, 0, length)) {
        *why = "not JSON (a 0 byte inside the text)";
        return false;
    }
    char* body = text + (start - text);
    doc->ParseInsitu<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(body);
    return checkParsed(*doc, why);
}

}  // namespace extension
}  // namespace cocos2d
