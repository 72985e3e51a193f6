#include "pango_layout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <tuple>

#include "pixels.h"

namespace cocos2d::text::detail {

namespace {

// Pango keeps positions in int 1/1024 pixels. Text whose advances could add
// up beyond this many pixels is not laid out: no texture holds it anyway.
constexpr double kMaxLayoutPixels = 1.5e6;
// A generous bound on a glyph's advance, in ems.
constexpr double kMaxAdvanceEm = 4.0;

std::atomic<int> g_liveLayouts{0};

float usableSize(float size) { return (std::isfinite(size) && size > 0) ? size : 12.0f; }

float nonNegative(float value) { return (std::isfinite(value) && value > 0) ? value : 0.0f; }

int toPango(double pixels) { return static_cast<int>(std::lround(pixels * PANGO_SCALE)); }

float fromPango(int units) { return static_cast<float>(units) / PANGO_SCALE; }

class PangoFrame final : public Frame {
public:
    struct Line {
        const Wrapping::Line* laid;
        Point origin;
        LineBounds bounds;
    };

    PangoFrame(std::shared_ptr<const Wrapping> wrapping, std::shared_ptr<const IndexMap> map, Size size,
               std::vector<Line> lines)
        : wrapping_(std::move(wrapping)), map_(std::move(map)), size_(size), lines_(std::move(lines)) {}

    Size size() const override { return size_; }
    std::size_t lineCount() const override { return lines_.size(); }

    Range lineRange(std::size_t line) const override {
        if (line >= lines_.size()) {
            return {};
        }
        return {lines_[line].laid->start, lines_[line].laid->end};
    }

    Point lineOrigin(std::size_t line) const override { return line < lines_.size() ? lines_[line].origin : Point{}; }

    float offsetForIndex(std::size_t line, std::size_t index) const override {
        if (line >= lines_.size()) {
            return 0;
        }
        const Wrapping::Line& laid = *lines_[line].laid;
        index = std::clamp(index, laid.start, laid.end);
        int x = 0;
        pango_layout_line_index_to_x(laid.line, map_->byteAt(index), FALSE, &x);
        return fromPango(x);
    }

    LineBounds lineBounds(std::size_t line) const override {
        return line < lines_.size() ? lines_[line].bounds : LineBounds{};
    }

    bool draw(const DrawOptions& options, const PixelBuffer& target) const override;

private:
    std::shared_ptr<const Wrapping> wrapping_;
    std::shared_ptr<const IndexMap> map_;
    Size size_;
    std::vector<Line> lines_;
};

void drawPicture(cairo_t* cr, const Picture& picture, double left, double bottom) {
    // Boxes beyond what cairo's fixed point holds are left out.
    const auto usable = [](double v) { return std::isfinite(v) && std::fabs(v) <= kMaxLayoutPixels; };
    if (!picture.rgba || picture.width <= 0 || picture.height <= 0 || !(picture.w > 0) || !(picture.h > 0) ||
        !usable(picture.w) || !usable(picture.h) || !usable(picture.x) || !usable(picture.y)) {
        return;
    }
    SurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) {
        return;
    }
    cairo_surface_flush(image.get());
    rgbaToArgb(picture, cairo_image_surface_get_data(image.get()), cairo_image_surface_get_stride(image.get()));
    cairo_surface_mark_dirty(image.get());
    cairo_save(cr);
    cairo_translate(cr, left + picture.x, bottom - picture.y - picture.h);
    cairo_scale(cr, picture.w / picture.width, picture.h / picture.height);
    cairo_set_source_surface(cr, image.get(), 0, 0);
    // The picture fills its box to the edges, edge pixels stretched.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, picture.width, picture.height);
    cairo_fill(cr);
    cairo_restore(cr);
}

bool PangoFrame::draw(const DrawOptions& options, const PixelBuffer& target) const {
    if (!target.data || target.width <= 0 || target.height <= 0) {
        return false;
    }
    SurfacePtr surface(cairo_image_surface_create_for_data(target.data, CAIRO_FORMAT_ARGB32, target.width,
                                                           target.height, target.width * 4));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    CairoPtr cr(cairo_create(surface.get()));
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    // The frame's (x, y up) lands on cairo's (left + x, bottom - y).
    const double left = std::isfinite(options.origin.x) ? options.origin.x : 0.0;
    const double bottom = target.height - (std::isfinite(options.origin.y) ? options.origin.y : 0.0);

    // Runs without a colour of their own take the source's.
    const Argb fill = wrapping_ ? wrapping_->color : 0xFF000000;
    cairo_set_source_rgba(cr.get(), ((fill >> 16) & 0xFF) / 255.0, ((fill >> 8) & 0xFF) / 255.0, (fill & 0xFF) / 255.0,
                          (fill >> 24) / 255.0);
    for (const Line& line : lines_) {
        cairo_move_to(cr.get(), left + line.origin.x, bottom - line.origin.y);
        pango_cairo_show_layout_line(cr.get(), line.laid->line);
    }
    if (options.stroke && options.stroke->width > 0 && std::isfinite(options.stroke->width)) {
        cairo_new_path(cr.get());
        for (const Line& line : lines_) {
            cairo_move_to(cr.get(), left + line.origin.x, bottom - line.origin.y);
            pango_cairo_layout_line_path(cr.get(), line.laid->line);
        }
        const Argb c = options.stroke->color;
        cairo_set_source_rgba(cr.get(), ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                              (c >> 24) / 255.0);
        cairo_set_line_width(cr.get(), options.stroke->width);
        cairo_stroke(cr.get());
    }
    for (const Picture& picture : options.pictures) {
        drawPicture(cr.get(), picture, left, bottom);
    }
    cr.reset();
    cairo_surface_flush(surface.get());
    surface.reset();

    auto* words = reinterpret_cast<uint32_t*>(target.data);
    if (options.shadow) {
        composeShadow(words, target.width, target.height, *options.shadow);
    }
    argbToRgba(target.data, target.width, target.height);
    return true;
}

}  // namespace

int liveLayouts() { return g_liveLayouts.load(); }

Wrapping::Wrapping() { ++g_liveLayouts; }
Wrapping::~Wrapping() { --g_liveLayouts; }

IndexMap::IndexMap(const std::u16string& text) {
    utf8_.reserve(text.size() * 3);
    bytes_.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        bytes_.push_back(static_cast<int>(utf8_.size()));
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            const uint32_t cp = 0x10000 + ((static_cast<uint32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            bytes_.push_back(static_cast<int>(utf8_.size()));
            appendUtf8(utf8_, cp);
            ++i;
        } else if ((u >= 0xD800 && u <= 0xDFFF) || u == 0) {
            appendUtf8(utf8_, 0xFFFD);
        } else {
            appendUtf8(utf8_, u);
        }
    }
    bytes_.push_back(static_cast<int>(utf8_.size()));
}

int IndexMap::byteAt(std::size_t unit) const { return bytes_[std::min(unit, bytes_.size() - 1)]; }

std::size_t IndexMap::unitAt(int byte) const {
    return static_cast<std::size_t>(std::lower_bound(bytes_.begin(), bytes_.end(), byte) - bytes_.begin());
}

PangoFramesetter::PangoFramesetter(PangoContext* context, const AttributedText& text, const Face& defaultFace)
    : map_(std::make_shared<IndexMap>(text.text())), alignment_(text.alignment()) {
    ++g_liveLayouts;
    const IndexMap& map = *map_;
    unused_.reset(pango_layout_new(context));
    PangoLayout* layout = unused_.get();
    pango_layout_set_auto_dir(layout, FALSE);
    pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout, map.utf8().data(), static_cast<int>(map.utf8().size()));

    auto describe = [](const Font& font) {
        FontDescriptionPtr desc(pango_font_description_new());
        pango_font_description_set_family(desc.get(), font.face.family.c_str());
        pango_font_description_set_weight(desc.get(), font.face.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(desc.get(), font.face.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_font_description_set_absolute_size(desc.get(), usableSize(font.size) * PANGO_SCALE);
        return desc;
    };
    // The font and colour covering most of the text go to the layout and the
    // drawing's source: fewer attributes, less work for Pango.
    Font baseFont{defaultFace, 12};
    std::size_t covered = 0;
    {
        std::map<std::tuple<std::string, bool, bool, float>, std::size_t> units;
        std::size_t most = 0;
        for (const Run<Font>& run : text.fonts()) {
            covered += run.end - run.start;
            const Font& f = run.value;
            std::size_t& same = units[std::make_tuple(f.face.family, f.face.bold, f.face.italic, usableSize(f.size))];
            same += run.end - run.start;
            if (same > most) {
                most = same;
                baseFont = f;
            }
        }
    }
    if (covered < text.length()) {
        baseFont = Font{defaultFace, 12};
    }
    pango_layout_set_font_description(layout, describe(baseFont).get());
    {
        std::map<Argb, std::size_t> units;
        std::size_t coloured = 0;
        std::size_t most = 0;
        for (const Run<Argb>& run : text.colors()) {
            coloured += run.end - run.start;
            std::size_t& same = units[run.value];
            same += run.end - run.start;
            if (same > most) {
                most = same;
                baseColor_ = run.value;
            }
        }
        if (coloured < text.length()) {
            baseColor_ = 0xFF000000;
        }
    }

    // What the advances could add up to, before Pango adds them in ints.
    double extent = 0;
    AttrListPtr attrs(pango_attr_list_new());
    auto insert = [&](PangoAttribute* attr, std::size_t start, std::size_t end) {
        attr->start_index = static_cast<guint>(map.byteAt(start));
        attr->end_index = static_cast<guint>(map.byteAt(end));
        pango_attr_list_insert(attrs.get(), attr);
    };
    for (const Run<Font>& run : text.fonts()) {
        const double size = usableSize(run.value.size);
        extent += static_cast<double>(run.end - run.start) * size * kMaxAdvanceEm;
        if (size > kMaxLayoutPixels) {
            oversized_ = true;
        } else if (!(run.value == baseFont)) {
            insert(pango_attr_font_desc_new(describe(run.value).get()), run.start, run.end);
        }
    }
    extent += static_cast<double>(text.length() - covered) * 12 * kMaxAdvanceEm;
    if (usableSize(baseFont.size) > kMaxLayoutPixels) {
        oversized_ = true;
    }
    for (const Run<Argb>& run : text.colors()) {
        const Argb c = run.value;
        if (c == baseColor_) {
            continue;
        }
        const auto channel = [](Argb v) { return static_cast<guint16>((v & 0xFF) * 257); };
        insert(pango_attr_foreground_new(channel(c >> 16), channel(c >> 8), channel(c)), run.start, run.end);
        if ((c >> 24) != 0xFF) {
            // Pango takes alpha 1 to 65535; 1 draws nothing at 8 bits.
            const guint16 alpha = std::max<guint16>(1, channel(c >> 24));
            insert(pango_attr_foreground_alpha_new(alpha), run.start, run.end);
        }
    }
    for (const Run<bool>& run : text.underlines()) {
        if (run.value) {
            insert(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), run.start, run.end);
        }
    }
    for (const Run<Placeholder>& run : text.placeholders()) {
        const double width = nonNegative(run.value.width);
        const double ascent = nonNegative(run.value.ascent);
        const double descent = nonNegative(run.value.descent);
        extent += static_cast<double>(run.end - run.start) * (width + ascent + descent);
        if (width + ascent + descent > kMaxLayoutPixels) {
            oversized_ = true;
            continue;
        }
        PangoRectangle box{0, -toPango(ascent), toPango(width), toPango(ascent + descent)};
        insert(pango_attr_shape_new(&box, &box), run.start, run.end);
    }
    if (extent > kMaxLayoutPixels) {
        oversized_ = true;
    }
    pango_layout_set_attributes(layout, attrs.get());
}

PangoFramesetter::~PangoFramesetter() { --g_liveLayouts; }

std::shared_ptr<const Wrapping> PangoFramesetter::wrapAt(int wrapWidth) {
    if (current_ && current_->wrapWidth == wrapWidth) {
        return current_;
    }
    auto wrapping = std::make_shared<Wrapping>();
    // A wrapping's lines stay valid as long as its layout does not change:
    // each wrapping has a layout of its own.
    if (unused_) {
        wrapping->layout = std::move(unused_);
    } else {
        wrapping->layout.reset(pango_layout_copy(current_->layout.get()));
    }
    wrapping->wrapWidth = wrapWidth;
    wrapping->color = baseColor_;
    PangoLayout* layout = wrapping->layout.get();
    pango_layout_set_width(layout, wrapWidth);

    const IndexMap& map = *map_;
    if (!map.utf8().empty() && !oversized_) {
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
            Wrapping::Line laid{};
            laid.line = line;
            laid.start = map.unitAt(line->start_index);
            laid.width = logical.width;
            laid.top = logical.y;
            laid.baseline = pango_layout_iter_get_baseline(iter);
            laid.bottom = logical.y + logical.height;
            wrapping->lines.push_back(laid);
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
        // A text ending in a line break has no line after it.
        if (wrapping->lines.size() > 1 && wrapping->lines.back().start == map.units() &&
            wrapping->lines.back().line->length == 0) {
            wrapping->lines.pop_back();
        }
        for (std::size_t i = 0; i < wrapping->lines.size(); ++i) {
            Wrapping::Line& laid = wrapping->lines[i];
            laid.end = i + 1 < wrapping->lines.size() ? wrapping->lines[i + 1].start : map.units();
            wrapping->widest = std::max(wrapping->widest, laid.width);
        }
    }
    current_ = wrapping;
    return current_;
}

Size PangoFramesetter::suggestFrameSize(Size constraints) {
    if (oversized_) {
        return {kUnbounded, kUnbounded};
    }
    const double maxWidth = constraints.width;
    const int wrapWidth =
        (std::isfinite(maxWidth) && maxWidth > 0 && maxWidth < kMaxLayoutPixels) ? toPango(maxWidth) : -1;
    std::shared_ptr<const Wrapping> wrapping = wrapAt(wrapWidth);
    const double maxHeight = constraints.height;
    int width = 0;
    int height = 0;
    for (const Wrapping::Line& line : wrapping->lines) {
        if (fromPango(line.bottom) > maxHeight + 1e-3) {
            break;
        }
        width = std::max(width, line.width);
        height = line.bottom;
    }
    return {fromPango(width), fromPango(height)};
}

std::unique_ptr<Frame> PangoFramesetter::createFrame(Size size) {
    const double frameWidth = std::isfinite(size.width) ? std::max(0.0f, size.width) : 0.0;
    const double frameHeight = std::isfinite(size.height) ? std::max(0.0f, size.height) : 0.0;
    std::vector<PangoFrame::Line> lines;
    std::shared_ptr<const Wrapping> wrapping;
    if (!oversized_) {
        // Lines broken for a width w stay the same for any frame width between
        // the widest of them and w.
        wrapping = current_ ? current_ : wrapAt(-1);
        const int frameUnits = frameWidth < kMaxLayoutPixels ? toPango(frameWidth) : -1;
        const bool fits = frameUnits < 0 ? wrapping->wrapWidth < 0
                                         : wrapping->widest <= frameUnits &&
                                               (wrapping->wrapWidth < 0 || frameUnits <= wrapping->wrapWidth);
        if (!fits) {
            wrapping = wrapAt(frameUnits);
        }
        for (const Wrapping::Line& laid : wrapping->lines) {
            if (fromPango(laid.bottom) > frameHeight + 1e-3) {
                break;
            }
            const float width = fromPango(laid.width);
            float x = 0;
            if (alignment_ == Alignment::kCenter) {
                x = static_cast<float>((frameWidth - width) / 2);
            } else if (alignment_ == Alignment::kRight) {
                x = static_cast<float>(frameWidth - width);
            }
            PangoFrame::Line line;
            line.laid = &laid;
            line.origin = {x, static_cast<float>(frameHeight - fromPango(laid.baseline))};
            line.bounds.ascent = fromPango(laid.baseline - laid.top);
            line.bounds.descent = fromPango(laid.bottom - laid.baseline);
            line.bounds.width = width;
            lines.push_back(line);
        }
    }
    return std::make_unique<PangoFrame>(std::move(wrapping), map_,
                                        Size{static_cast<float>(frameWidth), static_cast<float>(frameHeight)},
                                        std::move(lines));
}

}  // namespace cocos2d::text::detail
