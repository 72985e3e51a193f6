// The markup scanner: UTF-16 markup in, plain text and one span per
// recognised tag out. No text engine involved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cocos2d::richlabel {

enum TagType {
    kTagNone = 0,
    kTagColor = 1,
    kTagFont = 2,
    kTagSize = 3,
    kTagBold = 4,
    kTagItalic = 5,
    kTagUnderline = 6,
    kTagImage = 7,
    kTagLink = 8,
};

// One recognised tag. The scanner keeps one working span and appends a copy
// per tag: the fields a tag does not set keep what earlier tags left there,
// which is how a closing image tag knows its picture.
struct Span {
    int type = kTagNone;
    bool closing = false;
    std::size_t position = 0;  // plain-text units written before the tag
    uint32_t color = 0;        // AARRGGBB
    int size = 0;
    std::string fontName;     // UTF-8
    std::string pictureName;  // UTF-8
    float scaleX = 1;
    float scaleY = 1;
    float w = 0;
    float h = 0;
    uint32_t bg = 0;
    uint32_t bgClick = 0;
    // Whether the opening tag was written with a value ("[color]" was not).
    bool hasValue = false;
};

struct Markup {
    std::u16string plain;
    std::vector<Span> spans;
};

// The tag type of units [start, end): "color" 1 ... "link" 8, else 0.
int checkTagName(const char16_t* units, std::size_t start, std::size_t end);

// Hex digits judged on each unit's low 8 bits; other units add 0 but still
// shift, so only the last eight digits count.
uint32_t parseColor(const char16_t* units, std::size_t count);

Markup scanMarkup(const std::u16string& text);

}  // namespace cocos2d::richlabel
