#include "editor_json.h"

#include <rapidjson/error/en.h>

#include <algorithm>
#include <cstdio>

namespace cocos2d {
namespace extension {

namespace {

// The deepest nesting of arrays and objects in the text, stopping once it
// passes limit.
int nestingOf(const char* text, size_t length, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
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

bool parseEditorJson(const char* text, size_t length, int maxNesting, rapidjson::Document* doc, std::string* why) {
    if (length >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF) {
        text += 3;
        length -= 3;
    }
    char message[96];
    if (nestingOf(text, length, maxNesting) > maxNesting) {
        std::snprintf(message, sizeof message, "nested deeper than %d levels, refused", maxNesting);
        *why = message;
        return false;
    }
    doc->Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(text, length);
    if (doc->HasParseError()) {
        std::snprintf(message, sizeof message, "not JSON (%s at byte %zu)",
                      rapidjson::GetParseError_En(doc->GetParseError()), doc->GetErrorOffset());
        *why = message;
        return false;
    }
    if (!doc->IsObject()) {
        *why = "not a JSON object";
        return false;
    }
    return true;
}

}  // namespace extension
}  // namespace cocos2d
