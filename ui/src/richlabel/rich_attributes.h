// The attribute pass: spans become colour, font, underline and picture
// ranges over the plain text, through the text engine's font queries only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/CCImage.h"
#include "engine/text/text_engine.h"
#include "richlabel/markup.h"

namespace cocos2d::richlabel {

// Finds a picture by name: a new image (the caller's reference), or null.
using PictureLoader = std::function<CCImage*(const std::string& name)>;

// The pictures of one render by name. It empties itself when the render
// ends, whichever way it ends.
class PictureTable {
public:
    PictureTable() = default;
    ~PictureTable() { clear(); }
    PictureTable(const PictureTable&) = delete;
    PictureTable& operator=(const PictureTable&) = delete;

    // Loads the picture unless the table has it; a missing one stores nothing.
    void load(const std::string& name, const PictureLoader& loader);
    CCImage* find(const std::string& name) const;
    bool empty() const { return pictures_.empty(); }
    void clear();

private:
    std::map<std::string, CCImage*> pictures_;
};

// The run-delegate values of a closing image span: the box it reserves,
// standing on the baseline. Negative or non-finite sizes and scales count as 0.
float getAscent(const Span& span, const PictureTable& pictures);
float getDescent(const Span& span, const PictureTable& pictures);
float getWidth(const Span& span, const PictureTable& pictures);

struct AttributeInputs {
    const char* fontName = nullptr;
    int fontSize = 0;
    float fillR = 0;
    float fillG = 0;
    float fillB = 0;
    int alignment = 0;  // CCImage::ETextAlign
    float contentScale = 1;
};

// A font name reduced to its last path component without extension:
// "fonts/Arial.ttf" is "Arial".
std::string baseFontName(const std::string& name);

// The attributed text, or nothing when no font has the base font's name.
std::optional<text::AttributedText> applyAttributes(const Markup& markup, const AttributeInputs& in,
                                                    text::TextEngine& engine, PictureTable& pictures,
                                                    const PictureLoader& loader);

// The colour of 0-1 components, each truncated to 0-255.
uint32_t colorFromFloats(float r, float g, float b);

}  // namespace cocos2d::richlabel
