// The bitmap of a system-font label: the text laid out by the text engine
// inside the label's dimensions, aligned both ways, with room around it for
// the stroke and the shadow. Every length is in pixels, y up.
#pragma once

#include <memory>
#include <string_view>

#include "engine/ccTypes.h"

namespace cocos2d::detail {

struct LabelBitmap {
    // Premultiplied R, G, B, A rows from the top.
    std::unique_ptr<unsigned char[]> pixels;
    int width = 0;
    int height = 0;
};

// Renders the text (UTF-8, shown up to its first invalid sequence) with the
// definition's font, alignments, dimensions, fill, stroke and shadow, at
// fontSize pixels. Each side of the bitmap is capped at maxSide and its rows
// at what text::kMaxBitmapPixels allows, keeping the top left; the stroke
// and the shadow blur are bounded by text::boundedEffect. False, with nothing, for an empty text, a text too large to
// lay out, a bitmap without pixels, or when memory runs out.
bool renderLabelBitmap(std::string_view utf8, const ccFontDefinition& definition, float fontSize, int maxSide,
                       LabelBitmap& out);

}  // namespace cocos2d::detail
