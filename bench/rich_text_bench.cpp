// Rich text rendered by `_initWithString` side by side with Pango markup
// rendering the same text into a buffer of the same size, with the same
// effects, in one run: one line; a five-line paragraph with coloured spans,
// bold, italic and underline wrapped at 300 px; the same with a 2 px stroke
// and a shadow. Prints each figure beside its reference.
#include <benchmark/benchmark.h>

#include <pango/pangocairo.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/CCDirector.h"
#include "richlabel/rich_render.h"
#include "bench_support.h"

using namespace cocos2d;

namespace {

// One test text in both markups, rendered at the same width with the same effects.
struct Case {
    const char* name;
    const char* rich;
    const char* pango;
    unsigned int width;  // wrap width, 0 = one line
    bool effects;        // 2 px stroke and a shadow (2, -2), blur 2
};

// The same words as kParagraphPango; each rich colour is the Pango one with FF in front.
constexpr const char* kParagraphRich =
    "The [color=FFFF4040]red dragon[/color] guards the [b]north pass[/b]; heroes who reach the "
    "[color=FF40FF40]old bridge[/color] find [i]old runes[/i] and a [color=FF4080FF]blue gem[/color] "
    "under [u]the third stone[/u]. Bring [color=FFFFD700]gold[/color] and [color=FFFF40FF]hope[/color].";
constexpr const char* kParagraphPango =
    "The <span foreground=\"#FF4040\">red dragon</span> guards the <b>north pass</b>; heroes who reach the "
    "<span foreground=\"#40FF40\">old bridge</span> find <i>old runes</i> and a "
    "<span foreground=\"#4080FF\">blue gem</span> under <u>the third stone</u>. Bring "
    "<span foreground=\"#FFD700\">gold</span> and <span foreground=\"#FF40FF\">hope</span>.";

// The paragraph appears twice, so effects are the only difference between the last two cases.
const Case kCases[] = {
    {"one_line", "Victory! [color=FFFFD700]+250 gold[/color] and 3 gems",
     "Victory! <span foreground=\"#FFD700\">+250 gold</span> and 3 gems", 0, false},
    {"paragraph", kParagraphRich, kParagraphPango, 300, false},
    {"paragraph_stroke_shadow", kParagraphRich, kParagraphPango, 300, true},
};

// A fresh request for every render, since _initWithString writes the size and pixel data back into
// it. A tint of 1 per channel; stroke and shadow only for cases with effects.
tImageInfo requestFor(const Case& c) {
    tImageInfo info;
    info.width = c.width;
    info.tintColorR = info.tintColorG = info.tintColorB = 1;
    if (c.effects) {
        info.hasStroke = true;
        info.strokeSize = 2;
        info.hasShadow = true;
        info.shadowOffset = CCSize(2, -2);
        info.shadowBlur = 2;
        info.shadowColor = 0xFF000000;
    }
    return info;
}

void RichText(benchmark::State& state, const Case& c) {
    // Makes sure the director exists before rendering.
    CCDirector::sharedDirector();
    for (auto _ : state) {
        tImageInfo info = requestFor(c);
        CCPoint offset;
        std::vector<LinkMeta> links;
        // A failed render ends the loop, with the case marked.
        if (!_initWithString(c.rich, CCImage::kAlignTopLeft, "Helvetica", 20, &info, &offset, &links)) {
            state.SkipWithError("render failed");
            break;
        }
        benchmark::DoNotOptimize(info.data.get());
        // The label shows the buffer size the rich text chose, which PangoMarkup reuses.
        state.SetLabel(std::to_string(info.width) + "x" + std::to_string(info.height));
    }
}

// Pango's own markup, drawn with the same font options into the buffer the
// rich text makes, shadow and stroke done the plain cairo way.
class PangoReference {
public:
    // Grey antialiasing, no hinting of outlines or metrics, and unrounded glyph positions. The 20
    // px size is absolute, in device units scaled by PANGO_SCALE.
    PangoReference() {
        fontMap_ = pango_cairo_font_map_new();
        context_ = pango_font_map_create_context(fontMap_);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context_, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context_, FALSE);
        pango_context_set_language(context_, pango_language_from_string("zh-cn"));
        font_ = pango_font_description_from_string("Liberation Sans");
        pango_font_description_set_absolute_size(font_, 20 * PANGO_SCALE);
    }
    // Frees in the reverse order of creation.
    ~PangoReference() {
        pango_font_description_free(font_);
        g_object_unref(context_);
        g_object_unref(fontMap_);
    }

    // Lays the text out again only to count its lines; the layout is freed straight away.
    int lines(const Case& c) {
        PangoLayout* layout = makeLayout(c);
        const int count = pango_layout_get_line_count(layout);
        g_object_unref(layout);
        return count;
    }

    // Clears the caller's width x height RGBA buffer and draws into it in place through a cairo
    // surface whose stride is width * 4. With effects, the order is shadow, then white fill, then
    // a 2 px black stroke, so the stroke lies on top of the fill.
    void render(const Case& c, unsigned char* pixels, int width, int height) {
        std::memset(pixels, 0, static_cast<size_t>(width) * height * 4);
        PangoLayout* layout = makeLayout(c);
        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, width * 4);
        cairo_t* cr = cairo_create(surface);
        if (c.effects) {
            // The shadow: the text's alpha, 2 px right and down, blurred, in black.
            cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
            cairo_t* mc = cairo_create(mask);
            cairo_move_to(mc, 2, 2);
            pango_cairo_show_layout(mc, layout);
            cairo_move_to(mc, 2, 2);
            pango_cairo_layout_path(mc, layout);
            cairo_set_line_width(mc, 2);
            cairo_stroke(mc);
            cairo_destroy(mc);
            // Flushed before its bytes are changed directly and marked dirty afterwards, as cairo
            // requires for direct access to image data.
            cairo_surface_flush(mask);
            blur(cairo_image_surface_get_data(mask), width, height, cairo_image_surface_get_stride(mask));
            cairo_surface_mark_dirty(mask);
            cairo_set_source_rgba(cr, 0, 0, 0, 1);
            cairo_mask_surface(cr, mask, 0, 0);
            cairo_surface_destroy(mask);
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_move_to(cr, 0, 0);
        pango_cairo_show_layout(cr, layout);
        if (c.effects) {
            cairo_move_to(cr, 0, 0);
            pango_cairo_layout_path(cr, layout);
            cairo_set_source_rgba(cr, 0, 0, 0, 1);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
        g_object_unref(layout);
        // The GL side takes R, G, B, A bytes.
        for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
            uint32_t v;
            std::memcpy(&v, pixels + i * 4, 4);
            v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
            std::memcpy(pixels + i * 4, &v, 4);
        }
    }

private:
    // The caller owns the layout and must unref it. Wrapping applies only when a width is set,
    // with the width in Pango units.
    PangoLayout* makeLayout(const Case& c) {
        PangoLayout* layout = pango_layout_new(context_);
        pango_layout_set_font_description(layout, font_);
        pango_layout_set_markup(layout, c.pango, -1);
        if (c.width > 0) {
            pango_layout_set_width(layout, static_cast<int>(c.width) * PANGO_SCALE);
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        }
        return layout;
    }

    // One box pass of radius 1 each way: a Gaussian of sigma 1, as the rich
    // text blurs for a blur of 2.
    static void blur(unsigned char* a, int width, int height, int stride) {
        // One scratch buffer of max(width, height) serves both passes. Pixels outside the image
        // count as 0, and (sum + 1) / 3 rounds: 0, 255, 0 gives 85 at the centre and 85 at each
        // neighbour.
        std::vector<unsigned char> row(static_cast<size_t>(std::max(width, height)));
        for (int y = 0; y < height; ++y) {
            unsigned char* line = a + static_cast<size_t>(y) * stride;
            for (int x = 0; x < width; ++x) {
                const int sum = (x > 0 ? line[x - 1] : 0) + line[x] + (x + 1 < width ? line[x + 1] : 0);
                row[x] = static_cast<unsigned char>((sum + 1) / 3);
            }
            std::memcpy(line, row.data(), static_cast<size_t>(width));
        }
        // The vertical pass works column by column through the scratch buffer, so each value is
        // averaged from neighbours not yet changed by this pass.
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                const int up = y > 0 ? a[static_cast<size_t>(y - 1) * stride + x] : 0;
                const int down = y + 1 < height ? a[static_cast<size_t>(y + 1) * stride + x] : 0;
                row[y] = static_cast<unsigned char>((up + a[static_cast<size_t>(y) * stride + x] + down + 1) / 3);
            }
            for (int y = 0; y < height; ++y) {
                a[static_cast<size_t>(y) * stride + x] = row[y];
            }
        }
    }

    PangoFontMap* fontMap_ = nullptr;
    PangoContext* context_ = nullptr;
    PangoFontDescription* font_ = nullptr;
};

// The rich text renders once, outside the timed loop, only to fix the buffer size. The buffer and
// the Pango context are made once, so only drawing is timed.
void PangoMarkup(benchmark::State& state, const Case& c) {
    // The buffer the rich text makes for the same text.
    tImageInfo info = requestFor(c);
    CCPoint offset;
    std::vector<LinkMeta> links;
    if (!_initWithString(c.rich, CCImage::kAlignTopLeft, "Helvetica", 20, &info, &offset, &links)) {
        state.SkipWithError("no size");
        return;
    }
    const int width = static_cast<int>(info.width);
    const int height = static_cast<int>(info.height);
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    PangoReference reference;
    for (auto _ : state) {
        reference.render(c, pixels.data(), width, height);
        benchmark::DoNotOptimize(pixels.data());
    }
    // Lines are counted after timing, from a separate layout.
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + ", " + std::to_string(reference.lines(c)) +
                   " lines");
}

}  // namespace

// Each case is registered under both names. MinTime(1.0) adds "/min_time:1.000" to the run names,
// which the lookups below depend on.
int main(int argc, char** argv) {
    for (const Case& c : kCases) {
        benchmark::RegisterBenchmark((std::string("RichText/") + c.name).c_str(), RichText, c)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(1.0);
        benchmark::RegisterBenchmark((std::string("PangoMarkup/") + c.name).c_str(), PangoMarkup, c)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(1.0);
    }
    benchmark::Initialize(&argc, argv);
    bench_support::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    std::printf("\n%-26s %12s %12s %8s  (goal <= 1.20)\n", "case", "rich text", "Pango", "ratio");
    for (const Case& c : kCases) {
        // Times the reporter kept under each run's full name.
        const auto ours = reporter.times.find(std::string("RichText/") + c.name + "/min_time:1.000");
        const auto ref = reporter.times.find(std::string("PangoMarkup/") + c.name + "/min_time:1.000");
        // A case is skipped if either figure is missing or Pango's time is not positive, which
        // keeps the ratio from dividing by zero.
        if (ours == reporter.times.end() || ref == reporter.times.end() || ref->second <= 0) {
            continue;
        }
        // The ratio is rich text over Pango, to be read against the header's goal of 1.20.
        std::printf("%-26s %9.1f us %9.1f us %8.2f\n", c.name, ours->second, ref->second, ours->second / ref->second);
    }
    benchmark::Shutdown();
    return 0;
}
