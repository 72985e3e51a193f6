// Framesetter and frames on Pango. Pango lays out UTF-8 and measures y
// downward from the layout's top; the interface counts UTF-16 units and
// measures y upward from the frame's bottom. Alignment is applied here, line
// by line, so that one wrapped layout serves any frame at least as wide as
// its widest line.
#pragma once

#include <pango/pango.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/text/text_engine.h"
#include "gobject_ptr.h"

namespace cocos2d::text::detail {

// Layouts alive: framesetters and the wrappings frames hold. The libraries'
// caches cannot be released under them.
int liveLayouts();

// Unit offsets to byte offsets and back.
class IndexMap {
public:
    // UTF-8 with one character for each code point of the text; a lone
    // surrogate or NUL becomes U+FFFD.
    explicit IndexMap(const std::u16string& text);
    const std::string& utf8() const { return utf8_; }
    // The byte where the character holding the unit starts (the end for
    // units past the text).
    int byteAt(std::size_t unit) const;
    // The first unit of the character starting at or after the byte.
    std::size_t unitAt(int byte) const;
    std::size_t units() const { return bytes_.size() - 1; }

private:
    std::string utf8_;
    std::vector<int> bytes_;
};

// One wrapping of the text: the layout and its lines, never changed once made.
struct Wrapping {
    Wrapping();
    ~Wrapping();
    Wrapping(const Wrapping&) = delete;
    Wrapping& operator=(const Wrapping&) = delete;

    struct Line {
        PangoLayoutLine* line;
        std::size_t start;  // units
        std::size_t end;
        int width;  // Pango units
        int top;    // from the layout's top, y down
        int baseline;
        int bottom;
    };
    GObjectPtr<PangoLayout> layout;
    std::vector<Line> lines;
    int wrapWidth = -1;  // Pango units, -1 = none
    int widest = 0;
    Argb color = 0xFF000000;  // of the runs without a colour attribute
};

class PangoFramesetter final : public Framesetter {
public:
    PangoFramesetter(PangoContext* context, const AttributedText& text, const Face& defaultFace);
    ~PangoFramesetter() override;
    Size suggestFrameSize(Size constraints) override;
    std::unique_ptr<Frame> createFrame(Size size) override;

private:
    std::shared_ptr<const Wrapping> wrapAt(int wrapWidth);

    std::shared_ptr<const IndexMap> map_;
    GObjectPtr<PangoLayout> unused_;  // the configured layout until its first wrapping
    std::shared_ptr<const Wrapping> current_;
    Alignment alignment_;
    Argb baseColor_ = 0xFF000000;
    bool oversized_ = false;
};

}  // namespace cocos2d::text::detail
