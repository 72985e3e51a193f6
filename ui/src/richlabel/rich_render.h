// Layout, drawing and link measurement of markup text: the size, padding and
// offset arithmetic of the rich text, on any text engine.
#pragma once

#include <memory>
#include <vector>

#include "engine/CCGeometry.h"
#include "engine/text/text_engine.h"
#include "richlabel/rich_attributes.h"
#include "ui/CCImage_richlabel.h"

namespace cocos2d {

// The request and the result of one render.
struct tImageInfo {
    unsigned int height = 0;  // in: requested pixels, 0 = free; out: bitmap height
    unsigned int width = 0;
    int bitsPerComponent = 0;
    bool hasAlpha = false;
    bool isPremultipliedAlpha = false;
    bool hasShadow = false;
    CCSize shadowOffset;  // pixels, y up
    float shadowBlur = 0;
    unsigned int shadowColor = 0;  // AARRGGBB
    bool hasStroke = false;
    float strokeColorR = 0;
    float strokeColorG = 0;
    float strokeColorB = 0;
    float strokeSize = 0;
    float tintColorR = 0;  // the base text colour, 0-1
    float tintColorG = 0;
    float tintColorB = 0;
    // Premultiplied R, G, B, A rows from the top, width x 4 bytes each.
    std::unique_ptr<unsigned char[]> data;
    bool isMeasureOnly = false;
    int maxTextureSize = text::kDefaultMaxTextureSize;  // no side beyond this
};

namespace richlabel {

struct RenderContext {
    text::TextEngine* engine = nullptr;
    float contentScale = 1;  // points to pixels
    PictureLoader loader;
};

// A picture by name through the file utilities (the search paths, plain or
// encrypted): the name, else the name with ".png" when it has no extension.
CCImage* loadPictureFile(const std::string& name);

bool renderRichString(const RenderContext& context, const char* text, int alignment, const char* fontName, int fontSize,
                      tImageInfo* info, CCPoint* offset, std::vector<LinkMeta>* links);

}  // namespace richlabel

// Renders through the shared text engine at the director's content scale
// factor, pictures through the file utilities.
bool _initWithString(const char* text, CCImage::ETextAlign alignment, const char* fontName, int fontSize,
                     tImageInfo* info, CCPoint* offset, std::vector<LinkMeta>* links);

}  // namespace cocos2d
