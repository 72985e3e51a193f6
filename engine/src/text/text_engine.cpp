// The process's text engine on Pango, cairo and fontconfig, and its release.
#include "engine/text/text_engine.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "font_catalog.h"
#include "gobject_ptr.h"
#include "pango_layout.h"

namespace cocos2d::text {

namespace {

using detail::GObjectPtr;

class PangoTextEngine final : public TextEngine {
public:
    PangoTextEngine() {
        fontMap_.reset(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT));
        // Pango loads fontconfig's configuration on a worker thread; listing
        // the families waits for it, so that it never races the release.
        PangoFontFamily** families = nullptr;
        int familyCount = 0;
        pango_font_map_list_families(fontMap_.get(), &families, &familyCount);
        g_free(families);
        context_.reset(pango_font_map_create_context(fontMap_.get()));
        // Unhinted outlines at fractional positions: sizes do not depend on
        // the pixel grid, as CoreText's do not.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context_.get(), options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context_.get(), FALSE);
        pango_context_set_base_dir(context_.get(), PANGO_DIRECTION_LTR);
        // The game writes Chinese: Han characters take their Chinese forms
        // whatever the process's locale.
        pango_context_set_language(context_.get(), pango_language_from_string("zh-cn"));
    }

    ~PangoTextEngine() override {
        context_.reset();
        if (detail::liveLayouts() > 0) {
            // Their fonts live in the caches: keep them rather than crash.
            std::fprintf(stderr, "text: %d layouts outlive the text engine\n", detail::liveLayouts());
            return;
        }
        // Pango's worker thread holds the map while it matches fonts; the map
        // must die here, not there.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (g_atomic_int_get(&G_OBJECT(fontMap_.get())->ref_count) > 1 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        fontMap_.reset();
        cairo_debug_reset_static_data();
        FcFini();
    }

    std::optional<Face> findFont(std::string_view name) override { return catalog_.find(name); }
    Face defaultFace() override { return catalog_.defaultFace(); }
    std::optional<Face> withTraits(const Face& face, bool bold, bool italic) override {
        return catalog_.withTraits(face, bold, italic);
    }
    // UIFont's system font size.
    float systemFontSize() override { return 14; }

    std::unique_ptr<Framesetter> createFramesetter(const AttributedText& text) override {
        return std::make_unique<detail::PangoFramesetter>(context_.get(), text, catalog_.defaultFace());
    }

    bool addFontFile(const std::string& path) {
        if (!catalog_.addFile(path)) {
            return false;
        }
        pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_.get()));
        pango_context_changed(context_.get());
        return true;
    }

private:
    GObjectPtr<PangoFontMap> fontMap_;
    GObjectPtr<PangoContext> context_;
    detail::FontCatalog catalog_;
};

std::unique_ptr<PangoTextEngine> g_engine;
// Font folders registered when the engine is made.
std::vector<std::string> g_pendingFontDirectories;

PangoTextEngine& engine() {
    if (!g_engine) {
        // Released before the leak checker looks, which runs after every
        // handler registered later than itself.
        static const bool registered = std::atexit(shutdownTextEngine) == 0;
        (void)registered;
        g_engine = std::make_unique<PangoTextEngine>();
        std::vector<std::string> pending;
        pending.swap(g_pendingFontDirectories);
        for (const std::string& path : pending) {
            addFontDirectory(path);
        }
    }
    return *g_engine;
}

bool isFontFile(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    for (char& c : ext) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

}  // namespace

Face TextEngine::labelFace(std::string_view name) {
    if (std::optional<Face> face = findFont(name)) return *face;
    Face fallback = defaultFace();
    if (!name.empty() && unknownFontNames_.insert(std::string(name)).second) {
        std::fprintf(stderr, "text: no font named '%.*s'; labels use '%s' instead\n", static_cast<int>(name.size()),
                     name.data(), fallback.family.c_str());
    }
    return fallback;
}

TextEngine& sharedTextEngine() { return engine(); }

bool textEngineStarted() { return g_engine != nullptr; }

bool addFontFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return false;
    }
    if (!engine().addFontFile(path)) {
        std::fprintf(stderr, "text: no font in '%s'\n", path.c_str());
        return false;
    }
    return true;
}

int addFontDirectory(const std::string& path) {
    std::error_code ec;
    std::filesystem::directory_iterator it(path, ec);
    if (ec) {
        return 0;
    }
    int added = 0;
    for (const auto& entry : it) {
        if (entry.is_regular_file(ec) && isFontFile(entry.path()) && addFontFile(entry.path().string())) {
            ++added;
        }
    }
    return added;
}

void addFontDirectoryOnFirstUse(const std::string& path) {
    if (g_engine) {
        addFontDirectory(path);
    } else {
        g_pendingFontDirectories.push_back(path);
    }
}

void shutdownTextEngine() {
    g_engine.reset();
    g_pendingFontDirectories.clear();
}

}  // namespace cocos2d::text
