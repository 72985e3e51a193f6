// The text engine behind the labels and the rich text: fonts looked up by
// exact name, attributed UTF-16 text laid out into lines, lines drawn into
// premultiplied RGBA with fill, stroke and shadow.
//
// Positions are UTF-16 units. Frames measure y upward from their bottom-left
// corner; bitmaps keep their rows from the top. Lengths are pixels. Main
// thread only.
//
// A label renders like this:
//
//   text::TextEngine& engine = text::sharedTextEngine();
//   text::AttributedText str(text::utf16FromUtf8Prefix(utf8));
//   str.setFont(0, str.length(), {engine.labelFace(name), size});
//   str.setColor(0, str.length(), 0xFFFFFFFF);
//   auto setter = engine.createFramesetter(str);
//   text::Size need = setter->suggestFrameSize({maxWidth, text::kUnbounded});
//   auto frame = setter->createFrame({ceil(need.width), ceil(need.height)});
//   std::unique_ptr<unsigned char[]> pixels;
//   if (text::allocatePixels(w, h, maxTextureSize, pixels))
//       frame->draw(options, {pixels.get(), w, h});
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace cocos2d::text {

// A face of an installed or registered font family.
struct Face {
    std::string family;
    bool bold = false;
    bool italic = false;

    bool operator==(const Face& other) const {
        return family == other.family && bold == other.bold && italic == other.italic;
    }
    bool operator!=(const Face& other) const { return !(*this == other); }
};

// A face at a size in pixels. Sizes that are not positive or not finite
// count as 12, as CoreText's do.
struct Font {
    Face face;
    float size = 12;

    bool operator==(const Font& other) const { return face == other.face && size == other.size; }
};

// A constraint component that does not constrain.
constexpr float kUnbounded = 3.4028235e38f;

// The side limit for callers that do not know the GL layer's
// GL_MAX_TEXTURE_SIZE.
constexpr int kDefaultMaxTextureSize = 4096;

struct Size {
    float width = 0;
    float height = 0;
};

struct Point {
    float x = 0;
    float y = 0;
};

// Units [start, end).
struct Range {
    std::size_t start = 0;
    std::size_t end = 0;

    bool operator==(const Range& other) const { return start == other.start && end == other.end; }
};

enum class Alignment { kLeft, kCenter, kRight };

// Room for an inline picture: every unit of its range becomes a box this wide
// reaching ascent above and descent below the baseline. Negative or
// non-finite values count as 0.
struct Placeholder {
    float width = 0;
    float ascent = 0;
    float descent = 0;

    bool operator==(const Placeholder& other) const {
        return width == other.width && ascent == other.ascent && descent == other.descent;
    }
};

// Colours are 0xAARRGGBB, not premultiplied.
using Argb = uint32_t;

// An attribute over units [start, end).
template <class T>
struct Run {
    std::size_t start;
    std::size_t end;
    T value;
};

// UTF-16 text with attributes over ranges. Setting an attribute replaces it
// over the range (clipped to the text), as attributed strings do; each kind
// keeps its runs sorted and apart. Units without a font take 12 px of the
// default face, units without a colour opaque black.
class AttributedText {
public:
    AttributedText() = default;
    explicit AttributedText(std::u16string text) : text_(std::move(text)) {}

    const std::u16string& text() const { return text_; }
    std::size_t length() const { return text_.size(); }

    void setFont(std::size_t start, std::size_t end, const Font& font);
    void setColor(std::size_t start, std::size_t end, Argb color);
    void setUnderline(std::size_t start, std::size_t end, bool on);
    void setPlaceholder(std::size_t start, std::size_t end, const Placeholder& box);
    void setAlignment(Alignment alignment) { alignment_ = alignment; }

    const std::vector<Run<Font>>& fonts() const { return fonts_; }
    const std::vector<Run<Argb>>& colors() const { return colors_; }
    const std::vector<Run<bool>>& underlines() const { return underlines_; }
    const std::vector<Run<Placeholder>>& placeholders() const { return placeholders_; }
    Alignment alignment() const { return alignment_; }

private:
    std::u16string text_;
    std::vector<Run<Font>> fonts_;
    std::vector<Run<Argb>> colors_;
    std::vector<Run<bool>> underlines_;
    std::vector<Run<Placeholder>> placeholders_;
    Alignment alignment_ = Alignment::kLeft;
};

// Typographic bounds of a line.
struct LineBounds {
    float ascent = 0;
    float descent = 0;
    float leading = 0;
    float width = 0;
};

struct Stroke {
    float width = 0;  // not positive: no stroke
    Argb color = 0xFF000000;
};

struct Shadow {
    float dx = 0;  // pixels, y up
    float dy = 0;
    float blur = 0;  // about twice the Gaussian's standard deviation
    Argb color = 0;
};

// A picture drawn after the text into frame coordinates: its rows from the
// top, 4 bytes a pixel R, G, B, A (premultiplied when the flag says so).
struct Picture {
    const unsigned char* rgba = nullptr;
    int width = 0;
    int height = 0;
    bool premultiplied = true;
    float x = 0;  // the box's bottom-left corner in the frame, y up
    float y = 0;
    float w = 0;
    float h = 0;
};

struct DrawOptions {
    // Where the frame's bottom-left corner lands, from the bitmap's
    // bottom-left corner, y up.
    Point origin;
    std::optional<Stroke> stroke;
    // The shadow falls from everything drawn, pictures included.
    std::optional<Shadow> shadow;
    std::vector<Picture> pictures;
};

// A cleared bitmap to draw into: premultiplied R, G, B, A bytes, rows from
// the top, each row width x 4 bytes.
struct PixelBuffer {
    unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
};

// Lines laid out in a frame. Line ranges follow each other without gaps from
// the first unit laid out; the last one ends where the frame's text ends.
// Lines that do not fit the frame's height are left out.
class Frame {
public:
    virtual ~Frame() = default;
    virtual Size size() const = 0;
    virtual std::size_t lineCount() const = 0;
    virtual Range lineRange(std::size_t line) const = 0;
    // The start of the line's baseline in the frame.
    virtual Point lineOrigin(std::size_t line) const = 0;
    // The caret position of a unit from the line's origin; a unit past the
    // line gives its end, a unit inside a surrogate pair the pair's start.
    virtual float offsetForIndex(std::size_t line, std::size_t index) const = 0;
    virtual LineBounds lineBounds(std::size_t line) const = 0;
    // False when no drawing context can be made on the buffer (an empty
    // buffer among them); the buffer is then left as it was.
    virtual bool draw(const DrawOptions& options, const PixelBuffer& target) const = 0;
};

// Lays out one attributed text; frames share its work when they can.
class Framesetter {
public:
    virtual ~Framesetter() = default;
    // The size of the lines that fit the constraints, not rounded. Text too
    // large to lay out measures kUnbounded both ways.
    virtual Size suggestFrameSize(Size constraints) = 0;
    virtual std::unique_ptr<Frame> createFrame(Size size) = 0;
};

class TextEngine {
public:
    virtual ~TextEngine() = default;
    // A family, full or PostScript name (in any letter case), else an alias
    // ("Helvetica", "Arial", "Thonburi", ...); "" is the default face.
    // Nothing when no font has that name: never a look-alike.
    virtual std::optional<Face> findFont(std::string_view name) = 0;
    virtual Face defaultFace() = 0;
    // The face of the same family with these traits added; nothing when the
    // family has no such face.
    virtual std::optional<Face> withTraits(const Face& face, bool bold, bool italic) = 0;
    // The size of text that names none.
    virtual float systemFontSize() = 0;
    virtual std::unique_ptr<Framesetter> createFramesetter(const AttributedText& text) = 0;

    // Labels fall back to the default face, saying so once for each name
    // that matches nothing.
    Face labelFace(std::string_view name);

private:
    std::set<std::string, std::less<>> unknownFontNames_;
};

// The process's engine on Pango, cairo and fontconfig, made on first use.
TextEngine& sharedTextEngine();
// Whether the engine has been made (and not shut down since).
bool textEngineStarted();

// Registers a font file, or every font file of a folder, for this process:
// a bundle's fonts. False (or 0) when nothing could be read.
bool addFontFile(const std::string& path);
int addFontDirectory(const std::string& path);
// Registers the font files of a folder when the engine is first made, or
// at once when it runs: a launch that draws no text reads no font.
void addFontDirectoryOnFirstUse(const std::string& path);

// Releases the engine and the caches of fontconfig, Pango and cairo (the
// process does this at exit). No framesetter or frame may outlive it;
// registered fonts and folders waiting for the engine are forgotten; the
// next use starts afresh.
void shutdownTextEngine();

// UTF-8 to UTF-16: the prefix before the first invalid sequence (a label
// shows what it can). `valid` tells whether the whole text converted.
std::u16string utf16FromUtf8Prefix(std::string_view utf8, bool* valid = nullptr);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf8FromUtf16(std::u16string_view utf16);

// Appends a code point (a Unicode scalar value) as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

// The most pixels a text bitmap holds whatever its sides: those of a 4096 x
// 4096 texture (64 MiB). A label is a line or a page of text; a bitmap the
// size of the largest texture would take a gigabyte and seconds to draw.
constexpr int64_t kMaxBitmapPixels = int64_t{4096} * 4096;

// The widest stroke and the largest shadow blur a label draws for a bitmap
// side limit, in pixels: a sixty-fourth of the side (256 at 16384, 64 at
// 4096), far beyond any a label shows, while the room they take around the
// text stays a small part of the bitmap. Every text bitmap (labels, rich
// labels and the widgets on them) bounds its effects with it; a value that
// is not finite or not positive is 0.
double boundedEffect(double size, int maxSide);

// Allocates a cleared width x height x 4 buffer. False for a negative side,
// a side above maxSide, more than kMaxBitmapPixels, or when memory runs out.
bool allocatePixels(int64_t width, int64_t height, int64_t maxSide, std::unique_ptr<unsigned char[]>& out);

}  // namespace cocos2d::text
