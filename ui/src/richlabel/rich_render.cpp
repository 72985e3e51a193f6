#include "richlabel/rich_render.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/CCDirector.h"

namespace cocos2d {

namespace richlabel {

namespace {

constexpr char16_t kObjectReplacement = 0xFFFC;

double finiteOrZero(double value) { return std::isnan(value) ? 0.0 : value; }

float nonNegative(float value) { return (std::isfinite(value) && value > 0) ? value : 0.0f; }

float boxSide(int side, float scale) {
    return static_cast<float>(std::min(side * static_cast<double>(nonNegative(scale)), static_cast<double>(FLT_MAX)));
}

// Where the text lands in the bitmap and how large the bitmap is, in pixels.
struct Geometry {
    double frameWidth = 0;
    double frameHeight = 0;
    double vo = 0;  // vertical offset, y up
    double xs = 0;  // horizontal shift of a shadow cast to the left
    double width = 0;
    double height = 0;
    double strokePad = 0;
};

Geometry measure(const tImageInfo& info, int alignment, text::Size need) {
    Geometry g;
    const double reqW = info.width;
    const double reqH = info.height;
    const double textW = std::ceil(static_cast<double>(need.width));
    const double textH = std::ceil(static_cast<double>(need.height));

    const int vertical = (alignment >> 4) & 0x0F;
    if (reqH > textH && vertical != 1) {
        g.vo = vertical == 3 ? std::trunc((reqH - textH) * 0.5) : std::trunc(reqH - textH);
    }
    g.frameWidth = (reqW > 0 && reqW > textW) ? reqW : textW;
    g.frameHeight = (reqH > 0 && reqH > textH) ? reqH : textH;

    const double strokeSize = text::boundedEffect(info.strokeSize, info.maxTextureSize);
    g.strokePad = (info.hasStroke && strokeSize > 0) ? std::ceil(strokeSize) : 0.0;
    double padX = g.strokePad;
    double padY = g.strokePad;
    if (info.hasShadow) {
        const double sx = finiteOrZero(info.shadowOffset.width);
        const double sy = finiteOrZero(info.shadowOffset.height);
        // Whole pixels: a fractional pad would make rows of fractional pixels.
        padX = std::ceil(std::max(g.strokePad, std::fabs(sx)));
        padY = std::ceil(std::max(g.strokePad, std::fabs(sy)));
        if (sy < 0) {
            g.vo = std::trunc(g.vo + sy);
        }
        g.xs = sx < 0 ? std::trunc(sx) : 0.0;
    }
    g.width = g.frameWidth + padX;
    g.height = g.frameHeight + padY;
    return g;
}

// Pixels in the order the text engine takes them.
struct PictureBuffer {
    std::vector<unsigned char> rgba;
};

text::Picture pictureOf(CCImage* image, std::vector<PictureBuffer>& buffers) {
    text::Picture picture;
    picture.width = image->getWidth();
    picture.height = image->getHeight();
    picture.premultiplied = image->isPremultipliedAlpha();
    const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
    if (image->hasAlpha()) {
        picture.rgba = image->getData();
    } else {
        PictureBuffer buffer;
        buffer.rgba.resize(count * 4);
        const unsigned char* rgb = image->getData();
        for (std::size_t i = 0; i < count; ++i) {
            buffer.rgba[i * 4] = rgb[i * 3];
            buffer.rgba[i * 4 + 1] = rgb[i * 3 + 1];
            buffer.rgba[i * 4 + 2] = rgb[i * 3 + 2];
            buffer.rgba[i * 4 + 3] = 255;
        }
        buffers.push_back(std::move(buffer));
        picture.rgba = buffers.back().rgba.data();
        picture.premultiplied = true;
    }
    return picture;
}

// A picture shows where the script wrote U+FFFC right after its image tag.
std::vector<text::Picture> placePictures(const text::Frame& frame, const Markup& markup, const PictureTable& pictures,
                                         std::vector<PictureBuffer>& buffers) {
    std::vector<text::Picture> out;
    if (pictures.empty()) {
        return out;
    }
    std::map<std::size_t, const Span*> openings;
    for (const Span& span : markup.spans) {
        if (span.type == kTagImage && !span.closing) {
            openings.emplace(span.position, &span);
        }
    }
    buffers.reserve(openings.size());
    for (std::size_t line = 0; line < frame.lineCount(); ++line) {
        const text::Range range = frame.lineRange(line);
        const text::Point origin = frame.lineOrigin(line);
        for (std::size_t i = range.start; i < range.end && i < markup.plain.size(); ++i) {
            if (markup.plain[i] != kObjectReplacement) {
                continue;
            }
            auto opening = openings.find(i);
            if (opening == openings.end()) {
                continue;
            }
            const Span& span = *opening->second;
            CCImage* image = pictures.find(span.pictureName);
            if (!image || !image->getData()) {
                continue;
            }
            text::Picture picture = pictureOf(image, buffers);
            const float w = nonNegative(span.w);
            const float h = nonNegative(span.h);
            picture.w = w != 0 ? w : boxSide(picture.width, span.scaleX);
            picture.h = h != 0 ? h : boxSide(picture.height, span.scaleY);
            picture.x = frame.offsetForIndex(line, i) + origin.x;
            picture.y = origin.y;
            out.push_back(picture);
        }
    }
    return out;
}

// The line holding a position; the text's end lies in the last line when
// that line reaches it. -1 outside the frame.
long lineOf(const text::Frame& frame, std::size_t position, std::size_t length) {
    const std::size_t count = frame.lineCount();
    for (std::size_t i = 0; i < count; ++i) {
        const text::Range range = frame.lineRange(i);
        if (range.start <= position && position < range.end) {
            return static_cast<long>(i);
        }
    }
    if (position == length && count > 0 && frame.lineRange(count - 1).end == length) {
        return static_cast<long>(count - 1);
    }
    return -1;
}

// One meta per line a link touches, in points. Every closing link tag takes
// the next ordinal, also when it has no opening or lies outside the frame,
// which gives no metas.
std::vector<LinkMeta> measureLinks(const text::Frame& frame, const Markup& markup, float scale) {
    std::vector<LinkMeta> out;
    const std::size_t length = markup.plain.size();
    int ordinal = 0;
    long long start = -1;
    uint32_t normal = 0;
    uint32_t pressed = 0;
    for (const Span& span : markup.spans) {
        if (span.type != kTagLink) {
            continue;
        }
        if (!span.closing) {
            start = static_cast<long long>(span.position);
            normal = span.bg;
            pressed = span.bgClick;
            continue;
        }
        const std::size_t end = span.position;
        const long first = start >= 0 ? lineOf(frame, static_cast<std::size_t>(start), length) : -1;
        const long last = start >= 0 ? lineOf(frame, end, length) : -1;
        if (first >= 0 && last >= 0) {
            std::size_t from = static_cast<std::size_t>(start);
            for (long i = first; i <= last; ++i) {
                const auto line = static_cast<std::size_t>(i);
                const text::Range range = frame.lineRange(line);
                if (i != first) {
                    from = range.start;
                }
                const std::size_t to = i == last ? end : range.end;
                const float x1 = frame.offsetForIndex(line, from) / scale;
                const float x2 = frame.offsetForIndex(line, to) / scale;
                const text::LineBounds bounds = frame.lineBounds(line);
                const float ascent = bounds.ascent / scale;
                const float descent = bounds.descent / scale;
                const text::Point origin = frame.lineOrigin(line);
                LinkMeta meta;
                meta.normalColor = normal;
                meta.pressedColor = pressed;
                meta.tag = ordinal;
                meta.x = x1 + origin.x / scale;
                meta.y = origin.y / scale - descent;
                meta.width = x2 - x1;
                meta.height = ascent + descent;
                out.push_back(meta);
            }
        }
        ++ordinal;
        start = -1;
    }
    return out;
}

}  // namespace

CCImage* loadPictureFile(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    auto load = [](const std::string& file) -> CCImage* {
        auto* image = new CCImage();
        if (image->initWithImageFile(file.c_str())) {
            return image;
        }
        image->release();
        return nullptr;
    };
    if (CCImage* image = load(name)) {
        return image;
    }
    const std::size_t slash = name.find_last_of('/');
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return load(name + ".png");
    }
    return nullptr;
}

bool renderRichString(const RenderContext& context, const char* text, int alignment, const char* fontName, int fontSize,
                      tImageInfo* info, CCPoint* offset, std::vector<LinkMeta>* links) {
    if (!text || !info || !context.engine) {
        return false;
    }
    bool valid = false;
    std::u16string units = text::utf16FromUtf8Prefix(text, &valid);
    if (!valid) {
        units.clear();
    }
    const Markup markup = scanMarkup(units);
    // Emptied and freed on every way out.
    PictureTable pictures;
    AttributeInputs in;
    in.fontName = fontName;
    in.fontSize = fontSize;
    in.fillR = info->tintColorR;
    in.fillG = info->tintColorG;
    in.fillB = info->tintColorB;
    in.alignment = alignment;
    in.contentScale = context.contentScale;
    std::optional<text::AttributedText> attributed =
        applyAttributes(markup, in, *context.engine, pictures, context.loader);
    if (!attributed) {
        return false;
    }
    std::unique_ptr<text::Framesetter> setter = context.engine->createFramesetter(*attributed);
    const text::Size constraints{info->width > 0 ? static_cast<float>(info->width) : text::kUnbounded,
                                 info->height > 0 ? static_cast<float>(info->height) : text::kUnbounded};
    const Geometry g = measure(*info, alignment, setter->suggestFrameSize(constraints));

    const double limit = std::max(0, info->maxTextureSize);
    if (!(g.width >= 0 && g.height >= 0 && g.width <= limit && g.height <= limit)) {
        std::printf("rich text: %.0f x %.0f pixels exceed the texture limit %d\n", g.width, g.height,
                    info->maxTextureSize);
        return false;
    }
    const auto width = static_cast<int>(g.width);
    const auto height = static_cast<int>(g.height);
    const CCPoint drawOffset(static_cast<float>(0.0 - g.xs), static_cast<float>(0.0 - g.vo));
    if (info->isMeasureOnly) {
        info->width = static_cast<unsigned int>(width);
        info->height = static_cast<unsigned int>(height);
        if (offset) {
            *offset = drawOffset;
        }
        return true;
    }

    std::unique_ptr<unsigned char[]> pixels;
    if (!text::allocatePixels(width, height, info->maxTextureSize, pixels)) {
        std::printf("rich text: no memory for %d x %d pixels\n", width, height);
        return false;
    }
    std::unique_ptr<text::Frame> frame =
        setter->createFrame({static_cast<float>(g.frameWidth), static_cast<float>(g.frameHeight)});

    text::DrawOptions options;
    options.origin = {drawOffset.x, drawOffset.y};
    if (g.strokePad > 0) {
        options.stroke = text::Stroke{static_cast<float>(text::boundedEffect(info->strokeSize, info->maxTextureSize)),
                                      colorFromFloats(info->strokeColorR, info->strokeColorG, info->strokeColorB)};
    }
    if (info->hasShadow) {
        const float blur = static_cast<float>(text::boundedEffect(info->shadowBlur, info->maxTextureSize));
        options.shadow = text::Shadow{static_cast<float>(finiteOrZero(info->shadowOffset.width)),
                                      static_cast<float>(finiteOrZero(info->shadowOffset.height)), std::max(0.0f, blur),
                                      info->shadowColor};
    }
    std::vector<PictureBuffer> buffers;
    options.pictures = placePictures(*frame, markup, pictures, buffers);

    std::vector<LinkMeta> metas;
    if (frame->draw(options, {pixels.get(), width, height})) {
        const float scale =
            (std::isfinite(context.contentScale) && context.contentScale > 0) ? context.contentScale : 1.0f;
        metas = measureLinks(*frame, markup, scale);
    }

    info->data = std::move(pixels);
    info->width = static_cast<unsigned int>(width);
    info->height = static_cast<unsigned int>(height);
    info->bitsPerComponent = 8;
    info->hasAlpha = true;
    info->isPremultipliedAlpha = true;
    if (offset) {
        *offset = drawOffset;
    }
    if (links) {
        links->insert(links->end(), metas.begin(), metas.end());
    }
    return true;
}

}  // namespace richlabel

bool _initWithString(const char* text, CCImage::ETextAlign alignment, const char* fontName, int fontSize,
                     tImageInfo* info, CCPoint* offset, std::vector<LinkMeta>* links) {
    richlabel::RenderContext context;
    context.engine = &text::sharedTextEngine();
    context.contentScale = CCDirector::sharedDirector()->getContentScaleFactor();
    context.loader = richlabel::loadPictureFile;
    return richlabel::renderRichString(context, text, alignment, fontName, fontSize, info, offset, links);
}

}  // namespace cocos2d
