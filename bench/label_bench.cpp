// CCLabelTTF texture creation side by side with a bare Pango/cairo render of
// the same text into a buffer of the same size, in one run: a short word, a
// line, a paragraph wrapped at 300 px, a CJK line, and the line with a 2 px
// stroke and a shadow. The label's figure is its whole redraw (layout,
// drawing, the texture upload); the reference is shown without and with the
// same upload. The two take turns in one loop and each figure is a median,
// so a busy machine weighs on both alike. Prints each figure beside its
// references.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/CCEGLView.h"
#include "engine/CCLabelTTF.h"
#include "engine/CCTexture2D.h"
#include "bench_support.h"

using namespace cocos2d;

namespace {

struct Case {
    const char* name;
    const char* text;
    const char* font;    // the label's name
    const char* family;  // what the text engine makes of it
    float size;
    float wrap;    // dimensions' width, 0 = one line
    bool effects;  // a 2 px stroke and a shadow (2, -2), blur 2
};

constexpr const char* kParagraph =
    "The red dragon guards the north pass; heroes who reach the old bridge find old runes and a blue gem "
    "under the third stone. Bring gold and hope, and leave before the moon rises over the broken tower.";

const Case kCases[] = {
    {"word", "Victory!", "Helvetica", "Liberation Sans", 20, 0, false},
    {"line", "Victory! +250 gold and 3 gems", "Helvetica", "Liberation Sans", 24, 0, false},
    {"paragraph", kParagraph, "Helvetica", "Liberation Sans", 20, 300, false},
    {"cjk", "战斗胜利！获得金币二百五十枚与宝石三颗", "Thonburi", "WenQuanYi Micro Hei", 24, 0, false},
    {"line_stroke_shadow", "Victory! +250 gold and 3 gems", "Helvetica", "Liberation Sans", 24, 0, true},
};

// A label whose redraw the benchmark calls directly.
class BenchLabel : public CCLabelTTF {
public:
    using CCLabelTTF::updateTexture;
};

bool ensureGL() {
    static const bool ready = CCEGLView::sharedOpenGLView()->initHeadless(64, 64);
    return ready;
}

BenchLabel* makeLabel(const Case& c) {
    auto* label = new BenchLabel();
    label->initWithString(c.text, c.font, c.size, CCSize(c.wrap, 0), kCCTextAlignmentLeft);
    if (c.effects) {
        label->enableStroke(ccc3(0, 0, 0), 2);
        label->enableShadow(CCSize(2, -2), 1, 2);
    }
    return label;
}

// Pango and cairo as the text engine sets them up, drawing the text straight
// into the buffer; stroke and shadow the plain cairo way.
class PangoReference {
public:
    PangoReference() {
        fontMap_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        context_ = pango_font_map_create_context(fontMap_);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context_, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context_, FALSE);
        pango_context_set_base_dir(context_, PANGO_DIRECTION_LTR);
        pango_context_set_language(context_, pango_language_from_string("zh-cn"));
    }
    ~PangoReference() {
        g_object_unref(context_);
        g_object_unref(fontMap_);
    }
    PangoReference(const PangoReference&) = delete;
    PangoReference& operator=(const PangoReference&) = delete;

    // Lays out, measures and draws; the pixels end as R, G, B, A bytes.
    void render(const Case& c, unsigned char* pixels, int width, int height) {
        std::memset(pixels, 0, static_cast<size_t>(width) * height * 4);
        PangoLayout* layout = pango_layout_new(context_);
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family(font, c.family);
        pango_font_description_set_absolute_size(font, c.size * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        pango_layout_set_text(layout, c.text, -1);
        if (c.wrap > 0) {
            pango_layout_set_width(layout, static_cast<int>(c.wrap * PANGO_SCALE));
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        }
        // What a label needs to size its buffer.
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        benchmark::DoNotOptimize(logical);

        cairo_surface_t* surface =
            cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, width * 4);
        cairo_t* cr = cairo_create(surface);
        const double inset = c.effects ? 1 : 0;
        if (c.effects) {
            // The shadow: the text's alpha 2 px right and down, blurred, black.
            cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
            cairo_t* mc = cairo_create(mask);
            cairo_move_to(mc, inset + 2, inset + 2);
            pango_cairo_show_layout(mc, layout);
            cairo_move_to(mc, inset + 2, inset + 2);
            pango_cairo_layout_path(mc, layout);
            cairo_set_line_width(mc, 2);
            cairo_stroke(mc);
            cairo_destroy(mc);
            cairo_surface_flush(mask);
            blur(cairo_image_surface_get_data(mask), width, height, cairo_image_surface_get_stride(mask));
            cairo_surface_mark_dirty(mask);
            cairo_set_source_rgba(cr, 0, 0, 0, 1);
            cairo_mask_surface(cr, mask, 0, 0);
            cairo_surface_destroy(mask);
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_move_to(cr, inset, inset);
        pango_cairo_show_layout(cr, layout);
        if (c.effects) {
            cairo_move_to(cr, inset, inset);
            pango_cairo_layout_path(cr, layout);
            cairo_set_source_rgba(cr, 0, 0, 0, 1);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
        g_object_unref(layout);
        // GLES takes R, G, B, A bytes.
        for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
            uint32_t v;
            std::memcpy(&v, pixels + i * 4, 4);
            v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
            std::memcpy(pixels + i * 4, &v, 4);
        }
    }

private:
    // One box pass of radius 1 each way: about a Gaussian of sigma 1.
    static void blur(unsigned char* a, int width, int height, int stride) {
        std::vector<unsigned char> row(static_cast<size_t>(std::max(width, height)));
        for (int y = 0; y < height; ++y) {
            unsigned char* line = a + static_cast<size_t>(y) * stride;
            for (int x = 0; x < width; ++x) {
                const int sum = (x > 0 ? line[x - 1] : 0) + line[x] + (x + 1 < width ? line[x + 1] : 0);
                row[x] = static_cast<unsigned char>((sum + 1) / 3);
            }
            std::memcpy(line, row.data(), static_cast<size_t>(width));
        }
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
};

// Uploads the pixels into a new texture and drops it, as a label's texture
// creation does.
void upload(const unsigned char* pixels, int width, int height) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glDeleteTextures(1, &name);
}

double median(std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The label's redraw and the reference take turns in one loop, so that both
// meet the same machine; each figure is the median of its turns.
void Paired(benchmark::State& state, const Case& c) {
    if (!ensureGL()) {
        state.SkipWithError("no headless GL");
        return;
    }
    BenchLabel* label = makeLabel(c);
    CCTexture2D* texture = label->getTexture();
    const int width = texture ? static_cast<int>(texture->getPixelsWide()) : 0;
    const int height = texture ? static_cast<int>(texture->getPixelsHigh()) : 0;
    if (width == 0 || height == 0) {
        label->release();
        state.SkipWithError("no size");
        return;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    PangoReference reference;
    std::vector<double> ours, bare, uploaded;
    using Clock = std::chrono::steady_clock;
    const auto micros = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::micro>(b - a).count();
    };
    for (auto _ : state) {
        const auto t0 = Clock::now();
        label->updateTexture();
        const auto t1 = Clock::now();
        reference.render(c, pixels.data(), width, height);
        const auto t2 = Clock::now();
        upload(pixels.data(), width, height);
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(pixels.data());
        ours.push_back(micros(t0, t1));
        bare.push_back(micros(t1, t2));
        uploaded.push_back(micros(t1, t3));
    }
    label->release();
    state.counters["label_us"] = median(ours);
    state.counters["pango_us"] = median(bare);
    state.counters["pango_upload_us"] = median(uploaded);
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
}

}  // namespace

int main(int argc, char** argv) {
    for (const Case& c : kCases) {
        benchmark::RegisterBenchmark((std::string("Paired/") + c.name).c_str(), Paired, c)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(2.0);
    }
    benchmark::Initialize(&argc, argv);
    bench_support::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    std::printf("\nMedians per text, the label and the reference taking turns\n");
    std::printf("%-20s %-8s %11s %11s %7s %14s %7s  (goal <= 1.20)\n", "case", "pixels", "label", "Pango", "ratio",
                "Pango+upload", "ratio");
    for (const auto& run : reporter.runs) {
        const double ours = run.counters.at("label_us");
        const double bare = run.counters.at("pango_us");
        const double uploaded = run.counters.at("pango_upload_us");
        std::string name = run.benchmark_name();
        name = name.substr(name.find('/') + 1);
        name = name.substr(0, name.find('/'));
        std::printf("%-20s %-8s %8.1f us %8.1f us %7.2f %11.1f us %7.2f\n", name.c_str(), run.report_label.c_str(),
                    ours, bare, ours / bare, uploaded, ours / uploaded);
    }
    benchmark::Shutdown();
    return 0;
}
