// A text engine with metrics simple enough to work out by hand, for the rich
// text's markup and arithmetic:
//   - fonts: "Helvetica" (regular, bold, italic, bold italic), "Arial"
//     (regular, bold) and "Plain" (regular); "" is Helvetica; names match
//     exactly;
//   - a unit is size / 2 wide, a placeholder unit its box's width;
//   - a line reaches 0.8 x size above its baseline and 0.2 x size below, or
//     further for a taller placeholder;
//   - lines break after "\n" and before the unit that would overflow.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/text/text_engine.h"

namespace ui_testing {

namespace text = cocos2d::text;

class FakeTextEngine;

struct FakeLine {
    std::size_t start;
    std::size_t end;
    float width;
    float ascent;
    float descent;
};

inline float fontSizeAt(const text::AttributedText& t, std::size_t i) {
    for (const auto& run : t.fonts()) {
        if (run.start <= i && i < run.end) {
            return (std::isfinite(run.value.size) && run.value.size > 0) ? run.value.size : 12;
        }
    }
    return 12;
}

inline const text::Placeholder* placeholderAt(const text::AttributedText& t, std::size_t i) {
    for (const auto& run : t.placeholders()) {
        if (run.start <= i && i < run.end) {
            return &run.value;
        }
    }
    return nullptr;
}

inline float unitWidth(const text::AttributedText& t, std::size_t i) {
    if (t.text()[i] == u'\n') {
        return 0;
    }
    if (const text::Placeholder* box = placeholderAt(t, i)) {
        return std::max(0.0f, box->width);
    }
    return fontSizeAt(t, i) / 2;
}

inline std::vector<FakeLine> wrap(const text::AttributedText& t, double maxWidth) {
    std::vector<FakeLine> lines;
    const std::size_t n = t.length();
    std::size_t i = 0;
    while (i < n) {
        FakeLine line{i, i, 0, 0, 0};
        while (i < n) {
            const float w = unitWidth(t, i);
            if (i > line.start && line.width + w > maxWidth + 1e-4) {
                break;
            }
            line.width += w;
            const text::Placeholder* box = placeholderAt(t, i);
            const float size = fontSizeAt(t, i);
            line.ascent = std::max(line.ascent, box ? std::max(0.0f, box->ascent) : 0.8f * size);
            line.descent = std::max(line.descent, box ? std::max(0.0f, box->descent) : 0.2f * size);
            ++i;
            if (t.text()[i - 1] == u'\n') {
                break;
            }
        }
        line.end = i;
        lines.push_back(line);
    }
    return lines;
}

struct DrawCall {
    text::DrawOptions options;
    int width;
    int height;
};

class FakeFrame final : public text::Frame {
public:
    FakeFrame(const text::AttributedText& t, text::Size size, FakeTextEngine& engine);
    text::Size size() const override { return size_; }
    std::size_t lineCount() const override { return lines_.size(); }
    text::Range lineRange(std::size_t i) const override { return {lines_[i].start, lines_[i].end}; }
    text::Point lineOrigin(std::size_t i) const override { return origins_[i]; }
    float offsetForIndex(std::size_t line, std::size_t index) const override {
        const FakeLine& l = lines_[line];
        float x = 0;
        for (std::size_t i = l.start; i < std::min(index, l.end); ++i) {
            x += unitWidth(text_, i);
        }
        return x;
    }
    text::LineBounds lineBounds(std::size_t i) const override {
        return {lines_[i].ascent, lines_[i].descent, 0, lines_[i].width};
    }
    bool draw(const text::DrawOptions& options, const text::PixelBuffer& target) const override;

private:
    text::AttributedText text_;
    text::Size size_;
    std::vector<FakeLine> lines_;
    std::vector<text::Point> origins_;
    FakeTextEngine& engine_;
};

class FakeFramesetter final : public text::Framesetter {
public:
    FakeFramesetter(const text::AttributedText& t, FakeTextEngine& engine) : text_(t), engine_(engine) {}
    text::Size suggestFrameSize(text::Size constraints) override {
        float width = 0;
        float height = 0;
        for (const FakeLine& line : wrap(text_, constraints.width)) {
            if (height + line.ascent + line.descent > constraints.height + 1e-4) {
                break;
            }
            width = std::max(width, line.width);
            height += line.ascent + line.descent;
        }
        return {width, height};
    }
    std::unique_ptr<text::Frame> createFrame(text::Size size) override {
        return std::make_unique<FakeFrame>(text_, size, engine_);
    }

private:
    text::AttributedText text_;
    FakeTextEngine& engine_;
};

class FakeTextEngine final : public text::TextEngine {
public:
    std::optional<text::Face> findFont(std::string_view name) override {
        if (name.empty()) {
            return defaultFace();
        }
        for (const char* family : {"Helvetica", "Arial", "Plain"}) {
            if (name == family) {
                return text::Face{family, false, false};
            }
        }
        return std::nullopt;
    }
    text::Face defaultFace() override { return {"Helvetica", false, false}; }
    std::optional<text::Face> withTraits(const text::Face& face, bool bold, bool italic) override {
        const bool b = face.bold || bold;
        const bool i = face.italic || italic;
        const bool exists = face.family == "Helvetica" || (face.family == "Arial" && !i) || (!b && !i);
        if (!exists) {
            return std::nullopt;
        }
        return text::Face{face.family, b, i};
    }
    float systemFontSize() override { return 14; }
    std::unique_ptr<text::Framesetter> createFramesetter(const text::AttributedText& t) override {
        lastText = t;
        return std::make_unique<FakeFramesetter>(t, *this);
    }

    // What the renders handed over.
    std::optional<text::AttributedText> lastText;
    std::vector<DrawCall> draws;
    bool drawSucceeds = true;
};

inline FakeFrame::FakeFrame(const text::AttributedText& t, text::Size size, FakeTextEngine& engine)
    : text_(t), size_(size), engine_(engine) {
    float top = size.height;
    for (const FakeLine& line : wrap(t, size.width)) {
        if (size.height - (top - line.ascent - line.descent) > size.height + 1e-4) {
            break;
        }
        float x = 0;
        if (t.alignment() == text::Alignment::kCenter) {
            x = (size.width - line.width) / 2;
        } else if (t.alignment() == text::Alignment::kRight) {
            x = size.width - line.width;
        }
        lines_.push_back(line);
        origins_.push_back({x, top - line.ascent});
        top -= line.ascent + line.descent;
    }
}

inline bool FakeFrame::draw(const text::DrawOptions& options, const text::PixelBuffer& target) const {
    engine_.draws.push_back({options, target.width, target.height});
    return engine_.drawSucceeds && target.data && target.width > 0 && target.height > 0;
}

}  // namespace ui_testing
