#include "richlabel/rich_attributes.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/ccNumber.h"

namespace cocos2d::richlabel {

namespace {

float nonNegative(float value) { return (std::isfinite(value) && value > 0) ? value : 0.0f; }

uint32_t channel(float value) {
    const int32_t v = luaNumberToInt(static_cast<double>(value) * 255.0);
    return static_cast<uint32_t>(std::clamp(v, 0, 255));
}

text::Alignment alignmentOf(int code) {
    switch (code & 0x0F) {
        case 3:
            return text::Alignment::kCenter;
        case 2:
            return text::Alignment::kRight;
        default:
            return text::Alignment::kLeft;
    }
}

// The picture's side times its scale, or 0 without a picture. Too large
// stays too large: the render then fails at the texture limit.
float scaled(const CCImage* picture, bool width, float scale) {
    if (!picture) {
        return 0;
    }
    const double side = width ? picture->getWidth() : picture->getHeight();
    return static_cast<float>(std::min(side * nonNegative(scale), static_cast<double>(FLT_MAX)));
}

}  // namespace

void PictureTable::load(const std::string& name, const PictureLoader& loader) {
    if (pictures_.count(name) || !loader) {
        return;
    }
    if (CCImage* picture = loader(name)) {
        pictures_.emplace(name, picture);
    }
}

CCImage* PictureTable::find(const std::string& name) const {
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : it->second;
}

void PictureTable::clear() {
    for (auto& entry : pictures_) {
        entry.second->release();
    }
    pictures_.clear();
}

float getAscent(const Span& span, const PictureTable& pictures) {
    const float h = nonNegative(span.h);
    return h != 0 ? h : scaled(pictures.find(span.pictureName), false, span.scaleY);
}

float getDescent(const Span&, const PictureTable&) { return 0; }

float getWidth(const Span& span, const PictureTable& pictures) {
    const float w = nonNegative(span.w);
    return w != 0 ? w : scaled(pictures.find(span.pictureName), true, span.scaleX);
}

std::string baseFontName(const std::string& name) {
    std::string base = name;
    const std::size_t slash = base.find_last_of('/');
    if (slash != std::string::npos) {
        base = base.substr(slash + 1);
    }
    const std::size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && dot > 0) {
        base.resize(dot);
    }
    return base;
}

uint32_t colorFromFloats(float r, float g, float b) {
    return 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
}

std::optional<text::AttributedText> applyAttributes(const Markup& markup, const AttributeInputs& in,
                                                    text::TextEngine& engine, PictureTable& pictures,
                                                    const PictureLoader& loader) {
    if (!in.fontName) {
        return std::nullopt;
    }
    std::optional<text::Face> baseFace = engine.findFont(baseFontName(in.fontName));
    if (!baseFace) {
        std::printf("rich text: no font named '%s'\n", in.fontName);
        return std::nullopt;
    }
    const float baseSize = in.fontSize >= 1 ? static_cast<float>(in.fontSize) : std::trunc(engine.systemFontSize());
    const float scale = (std::isfinite(in.contentScale) && in.contentScale > 0) ? in.contentScale : 1.0f;

    text::AttributedText out(markup.plain);
    const std::size_t length = markup.plain.size();

    std::vector<uint32_t> colors{colorFromFloats(in.fillR, in.fillG, in.fillB)};
    std::size_t colorStart = 0;
    // An empty entry stands for a face that does not exist: text under it
    // keeps the enclosing font.
    std::vector<std::optional<text::Font>> fonts{text::Font{*baseFace, baseSize}};
    std::size_t fontStart = 0;
    long long underlineStart = -1;
    long long imageStart = -1;

    auto applyColor = [&](std::size_t p) {
        if (p > colorStart) {
            out.setColor(colorStart, p, colors.back());
            colorStart = p;
        }
    };
    // The innermost font that exists; the base font always does.
    auto effectiveFont = [&]() -> const text::Font& {
        for (auto it = fonts.rbegin(); it != fonts.rend(); ++it) {
            if (*it) {
                return **it;
            }
        }
        return *fonts.front();
    };
    auto applyFont = [&](std::size_t p) {
        if (p > fontStart) {
            out.setFont(fontStart, p, effectiveFont());
            fontStart = p;
        }
    };
    auto popFont = [&](std::size_t p) {
        applyFont(p);
        if (fonts.size() > 1) {
            fonts.pop_back();
        }
    };

    for (const Span& span : markup.spans) {
        const std::size_t p = std::min(span.position, length);
        switch (span.type) {
            case kTagColor:
                applyColor(p);
                if (span.closing) {
                    if (colors.size() > 1) {
                        colors.pop_back();
                    }
                } else {
                    colors.push_back(span.hasValue ? span.color : colors.back());
                }
                break;
            case kTagFont:
                if (span.closing) {
                    popFont(p);
                } else {
                    applyFont(p);
                    const text::Font top = effectiveFont();
                    if (!span.hasValue) {
                        fonts.push_back(top);
                    } else if (std::optional<text::Face> face = engine.findFont(baseFontName(span.fontName))) {
                        fonts.push_back(text::Font{*face, top.size});
                    } else {
                        fonts.emplace_back(std::nullopt);
                    }
                }
                break;
            case kTagSize:
                if (span.closing) {
                    popFont(p);
                } else {
                    applyFont(p);
                    text::Font font = effectiveFont();
                    const double size = static_cast<double>(span.size) * scale;
                    // A size that is no size keeps the current one, as a
                    // font copy at size 0 does.
                    if (span.hasValue && size > 0) {
                        font.size = static_cast<float>(size);
                    }
                    fonts.push_back(font);
                }
                break;
            case kTagBold:
            case kTagItalic:
                if (span.closing) {
                    popFont(p);
                } else {
                    applyFont(p);
                    const text::Font top = effectiveFont();
                    const bool bold = span.type == kTagBold;
                    if (std::optional<text::Face> face = engine.withTraits(top.face, bold, !bold)) {
                        fonts.push_back(text::Font{*face, top.size});
                    } else {
                        fonts.emplace_back(std::nullopt);
                    }
                }
                break;
            case kTagUnderline:
                if (!span.closing) {
                    underlineStart = static_cast<long long>(p);
                } else if (underlineStart >= 0) {
                    out.setUnderline(static_cast<std::size_t>(underlineStart), p, true);
                    underlineStart = -1;
                }
                break;
            case kTagImage:
                if (!span.closing) {
                    imageStart = static_cast<long long>(p);
                } else if (imageStart >= 0) {
                    pictures.load(span.pictureName, loader);
                    out.setPlaceholder(
                        static_cast<std::size_t>(imageStart), p,
                        {getWidth(span, pictures), getAscent(span, pictures), getDescent(span, pictures)});
                }
                break;
            default:
                break;
        }
    }
    applyColor(length);
    applyFont(length);
    out.setAlignment(alignmentOf(in.alignment));
    return out;
}

}  // namespace cocos2d::richlabel
