// Geometry from the text forms property lists use: "{x,y}", "{w,h}" and
// "{{x,y},{w,h}}". Malformed text gives zero.
#pragma once

#include "engine/CCGeometry.h"

namespace cocos2d {

CCRect CCRectFromString(const char* pszContent);
CCPoint CCPointFromString(const char* pszContent);
CCSize CCSizeFromString(const char* pszContent);

}  // namespace cocos2d
