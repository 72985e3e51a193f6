#include "labels/label_bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/text/text_engine.h"

namespace cocos2d::detail {

namespace {

// A length that can be wrong: not finite or not positive is 0.
double length(float value) { return (std::isfinite(value) && value > 0) ? value : 0.0; }

text::Argb opaque(const ccColor3B& c) {
    return 0xFF000000u | (static_cast<text::Argb>(c.r) << 16) | (static_cast<text::Argb>(c.g) << 8) | c.b;
}

text::Alignment alignmentOf(CCTextAlignment alignment) {
    switch (alignment) {
        case kCCTextAlignmentLeft:
            return text::Alignment::kLeft;
        case kCCTextAlignmentRight:
            return text::Alignment::kRight;
        default:
            return text::Alignment::kCenter;
    }
}

// Room around the frame, in whole pixels so the frame's pixels stay whole.
struct Padding {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

}  // namespace

bool renderLabelBitmap(std::string_view utf8, const ccFontDefinition& definition, float fontSize, int maxSide,
                       LabelBitmap& out) {
    out = LabelBitmap();
    std::u16string units = text::utf16FromUtf8Prefix(utf8);
    if (units.empty() || maxSide <= 0) {
        return false;
    }
    text::TextEngine& engine = text::sharedTextEngine();
    text::AttributedText attributed(std::move(units));
    attributed.setFont(0, attributed.length(), {engine.labelFace(definition.m_fontName), fontSize});
    attributed.setColor(0, attributed.length(), opaque(definition.m_fontFillColor));
    attributed.setAlignment(alignmentOf(definition.m_alignment));
    std::unique_ptr<text::Framesetter> setter = engine.createFramesetter(attributed);

    const double limit = maxSide;
    // Dimensions of 0 leave that side to the text.
    const double dimWidth = std::min(std::ceil(length(definition.m_dimensions.width)), limit);
    const double dimHeight = std::min(std::ceil(length(definition.m_dimensions.height)), limit);
    const text::Size need =
        setter->suggestFrameSize({dimWidth > 0 ? static_cast<float>(dimWidth) : text::kUnbounded,
                                  dimHeight > 0 ? static_cast<float>(dimHeight) : text::kUnbounded});
    if (!(need.width < text::kUnbounded && need.height < text::kUnbounded)) {
        std::printf("label: text too large to lay out at %.0f pixels\n", static_cast<double>(fontSize));
        return false;
    }
    const double textWidth = std::ceil(need.width);
    const double textHeight = std::ceil(need.height);
    const double frameWidth = dimWidth > 0 ? dimWidth : textWidth;
    const double frameHeight = dimHeight > 0 ? dimHeight : textHeight;

    text::DrawOptions options;
    Padding pad;
    const double strokeSize =
        definition.m_stroke.m_strokeEnabled ? text::boundedEffect(definition.m_stroke.m_strokeSize, maxSide) : 0.0;
    if (strokeSize > 0) {
        // The outline reaches half its width beyond the glyphs.
        const double ring = std::ceil(strokeSize / 2);
        pad = Padding{ring, ring, ring, ring};
        options.stroke = text::Stroke{static_cast<float>(strokeSize), opaque(definition.m_stroke.m_strokeColor)};
    }
    if (definition.m_shadow.m_shadowEnabled) {
        const ccFontShadow& shadow = definition.m_shadow;
        const auto offset = [limit](float v) { return std::isfinite(v) ? std::clamp<double>(v, -limit, limit) : 0.0; };
        const double dx = offset(shadow.m_shadowOffset.width);
        const double dy = offset(shadow.m_shadowOffset.height);
        const double blur = text::boundedEffect(shadow.m_shadowBlur, maxSide);
        // The blur is about two standard deviations; its three box passes
        // spread the shadow about three of them.
        const double spread = std::ceil(1.5 * blur);
        const double ring = pad.left;
        pad.left = ring + std::max(0.0, std::ceil(spread - dx));
        pad.right = ring + std::max(0.0, std::ceil(spread + dx));
        pad.top = ring + std::max(0.0, std::ceil(spread + dy));
        pad.bottom = ring + std::max(0.0, std::ceil(spread - dy));
        const double opacity =
            std::isfinite(shadow.m_shadowOpacity) ? std::clamp(shadow.m_shadowOpacity, 0.0f, 1.0f) : 0.0;
        const auto alpha = static_cast<text::Argb>(std::lround(opacity * 255));
        options.shadow =
            text::Shadow{static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(blur), alpha << 24};
    }

    const double fullHeight = pad.top + frameHeight + pad.bottom;
    const int width = static_cast<int>(std::min(pad.left + frameWidth + pad.right, limit));
    // No more rows than the pixel bound allows at that width, the top kept
    // as for a side.
    const double rows = width > 0 ? std::floor(static_cast<double>(text::kMaxBitmapPixels) / width) : 0.0;
    const int height = static_cast<int>(std::min({fullHeight, limit, rows}));
    if (width <= 0 || height <= 0) {
        return false;
    }
    std::unique_ptr<unsigned char[]> pixels;
    if (!text::allocatePixels(width, height, maxSide, pixels)) {
        std::printf("label: no memory for %d x %d pixels\n", width, height);
        return false;
    }

    // The lines sit in a frame of their own height, placed in the dimensions
    // by the vertical alignment; a capped bitmap keeps the top.
    std::unique_ptr<text::Frame> frame =
        setter->createFrame({static_cast<float>(frameWidth), static_cast<float>(textHeight)});
    double raise = frameHeight - textHeight;
    switch (definition.m_vertAlignment) {
        case kCCVerticalTextAlignmentCenter:
            raise = std::floor(raise / 2);
            break;
        case kCCVerticalTextAlignmentBottom:
            raise = 0;
            break;
        default:
            break;
    }
    options.origin = {static_cast<float>(pad.left), static_cast<float>(pad.bottom + raise - (fullHeight - height))};
    frame->draw(options, {pixels.get(), width, height});

    out.pixels = std::move(pixels);
    out.width = width;
    out.height = height;
    return true;
}

}  // namespace cocos2d::detail
