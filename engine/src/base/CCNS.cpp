#include "engine/CCNS.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace cocos2d {

namespace {

// Reads `count` comma-separated numbers inside braces, e.g. "{1,2}" or
// "{{1,2},{3,4}}": the braces are skipped wherever they stand. False when
// a number is missing, not finite, or something else follows.
bool readNumbers(const char* text, float* out, int count) {
    if (!text) return false;
    const char* p = text;
    for (int i = 0; i < count; ++i) {
        while (*p == '{' || *p == ' ' || *p == '\t') ++p;
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p || !std::isfinite(v)) return false;
        out[i] = static_cast<float>(v);
        p = end;
        while (*p == '}' || *p == ' ' || *p == '\t') ++p;
        if (i + 1 < count) {
            if (*p != ',') return false;
            ++p;
        }
    }
    return *p == '\0';
}

}  // namespace

CCRect CCRectFromString(const char* pszContent) {
    float v[4];
    return readNumbers(pszContent, v, 4) ? CCRect(v[0], v[1], v[2], v[3]) : CCRectZero;
}

CCPoint CCPointFromString(const char* pszContent) {
    float v[2];
    return readNumbers(pszContent, v, 2) ? CCPoint(v[0], v[1]) : CCPointZero;
}

CCSize CCSizeFromString(const char* pszContent) {
    float v[2];
    return readNumbers(pszContent, v, 2) ? CCSize(v[0], v[1]) : CCSizeZero;
}

}  // namespace cocos2d
