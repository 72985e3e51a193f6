// Console output and the engine's constant values.
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/CCGeometry.h"
#include "engine/CCPlatformMacros.h"
#include "engine/ccTypes.h"

namespace cocos2d {

void CCLog(const char* pszFormat, ...) {
    if (!pszFormat) {
        return;
    }
    va_list ap;
    va_start(ap, pszFormat);
    va_list copy;
    va_copy(copy, ap);
    const int needed = std::vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    if (needed >= 0) {
        std::vector<char> buffer(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), pszFormat, ap);
        std::fprintf(stdout, "%s\n", buffer.data());
        std::fflush(stdout);
    }
    va_end(ap);
}

const CCPoint CCPointZero(0, 0);
const CCSize CCSizeZero(0, 0);
const CCRect CCRectZero(0, 0, 0, 0);

const ccColor3B ccWHITE = {255, 255, 255};
const ccColor3B ccYELLOW = {255, 255, 0};
const ccColor3B ccBLUE = {0, 0, 255};
const ccColor3B ccGREEN = {0, 255, 0};
const ccColor3B ccRED = {255, 0, 0};
const ccColor3B ccMAGENTA = {255, 0, 255};
const ccColor3B ccBLACK = {0, 0, 0};
const ccColor3B ccORANGE = {255, 127, 0};
const ccColor3B ccGRAY = {166, 166, 166};

const ccBlendFunc kCCBlendFuncDisable = {GL_ONE, GL_ZERO};

ccColor4B ccc4BFromccc4F(ccColor4F c) {
    auto clampByte = [](float v) -> GLubyte {
        if (!(v > 0.f)) {
            return 0;
        }
        return v >= 1.f ? 255 : static_cast<GLubyte>(v * 255.f);
    };
    return ccColor4B{clampByte(c.r), clampByte(c.g), clampByte(c.b), clampByte(c.a)};
}

}  // namespace cocos2d
