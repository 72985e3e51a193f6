#include "font_catalog.h"

#include <fontconfig/fontconfig.h>

#include <cstring>

namespace cocos2d::text::detail {

namespace {

// Stand-ins for the iOS fonts the scripts name. Liberation Sans has Arial's
// and Helvetica's metrics. Thonburi is the game's everyday face, mostly for
// Chinese text: WenQuanYi Micro Hei draws the Latin and the CJK of such text
// with one face, so both sit on one baseline with one line height.
struct Alias {
    const char* name;
    const char* family;
    bool bold;
    bool italic;
};
constexpr Alias kAliases[] = {
    {"Helvetica", "Liberation Sans", false, false},
    {"Helvetica-Bold", "Liberation Sans", true, false},
    {"Helvetica-Oblique", "Liberation Sans", false, true},
    {"Helvetica-BoldOblique", "Liberation Sans", true, true},
    {"Arial", "Liberation Sans", false, false},
    {"ArialMT", "Liberation Sans", false, false},
    {"Arial-BoldMT", "Liberation Sans", true, false},
    {"Arial-ItalicMT", "Liberation Sans", false, true},
    {"Arial-BoldItalicMT", "Liberation Sans", true, true},
    {"Thonburi", "WenQuanYi Micro Hei", false, false},
    {"Thonburi-Bold", "WenQuanYi Micro Hei", false, false},
};
constexpr const char* kDefaultFamily = "Liberation Sans";

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        c = asciiLower(c);
    }
    return out;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

bool sameName(std::string_view a, const FcChar8* b) { return sameName(a, reinterpret_cast<const char*>(b)); }

// Every font fontconfig knows: the system's and the registered ones.
template <class Visit>
void forEachFont(Visit&& visit) {
    FcConfig* config = FcConfigGetCurrent();
    for (FcSetName set : {FcSetSystem, FcSetApplication}) {
        FcFontSet* fonts = FcConfigGetFonts(config, set);
        if (!fonts) {
            continue;
        }
        for (int i = 0; i < fonts->nfont; ++i) {
            if (!visit(fonts->fonts[i])) {
                return;
            }
        }
    }
}

bool isBold(FcPattern* font) {
    int weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetInteger(font, FC_WEIGHT, 0, &weight) != FcResultMatch) {
        double w = FC_WEIGHT_REGULAR;
        if (FcPatternGetDouble(font, FC_WEIGHT, 0, &w) == FcResultMatch) {
            weight = static_cast<int>(w);
        }
    }
    return weight >= FC_WEIGHT_BOLD;
}

bool isItalic(FcPattern* font) {
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    return slant != FC_SLANT_ROMAN;
}

// The most specific English family name of a face ("DejaVu Sans Condensed"
// rather than "DejaVu Sans"), or its first one.
std::string familyOf(FcPattern* font) {
    FcChar8* first = nullptr;
    FcChar8* english = nullptr;
    FcChar8* family = nullptr;
    for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &family) == FcResultMatch; ++k) {
        if (!first) {
            first = family;
        }
        FcChar8* lang = nullptr;
        if (FcPatternGetString(font, FC_FAMILYLANG, k, &lang) == FcResultMatch &&
            std::strcmp(reinterpret_cast<const char*>(lang), "en") == 0) {
            english = family;
        }
    }
    const FcChar8* name = english ? english : first;
    return name ? reinterpret_cast<const char*>(name) : std::string();
}

bool hasName(FcPattern* font, const char* object, std::string_view name) {
    FcChar8* value = nullptr;
    for (int k = 0; FcPatternGetString(font, object, k, &value) == FcResultMatch; ++k) {
        if (sameName(name, value)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<Face> FontCatalog::findExact(std::string_view name) const {
    // A family name gives its regular face; a full or PostScript name gives
    // the face it names.
    std::optional<Face> byFull;
    std::optional<Face> byPostScript;
    std::optional<Face> byFamily;
    forEachFont([&](FcPattern* font) {
        FcChar8* family = nullptr;
        for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &family) == FcResultMatch; ++k) {
            if (sameName(name, family)) {
                byFamily = Face{reinterpret_cast<const char*>(family), false, false};
                return false;
            }
        }
        if (!byFull && hasName(font, FC_FULLNAME, name)) {
            byFull = Face{familyOf(font), isBold(font), isItalic(font)};
        }
        if (!byPostScript && hasName(font, FC_POSTSCRIPT_NAME, name)) {
            byPostScript = Face{familyOf(font), isBold(font), isItalic(font)};
        }
        return true;
    });
    if (byFamily) {
        return byFamily;
    }
    return byFull ? byFull : byPostScript;
}

bool FontCatalog::hasFace(const std::string& family, bool bold, bool italic) const {
    bool found = false;
    forEachFont([&](FcPattern* font) {
        if (isBold(font) == bold && isItalic(font) == italic && hasName(font, FC_FAMILY, family)) {
            found = true;
            return false;
        }
        return true;
    });
    return found;
}

std::optional<Face> FontCatalog::find(std::string_view name) {
    if (name.empty()) {
        return defaultFace();
    }
    const std::string key = lowered(name);
    auto cached = names_.find(key);
    if (cached != names_.end()) {
        return cached->second;
    }
    std::optional<Face> face = findExact(name);
    if (!face) {
        for (const Alias& alias : kAliases) {
            if (sameName(name, alias.name)) {
                std::optional<Face> target = findExact(alias.family);
                face = target ? withTraits(*target, alias.bold, alias.italic) : std::nullopt;
                break;
            }
        }
    }
    names_.emplace(key, face);
    return face;
}

Face FontCatalog::defaultFace() {
    if (default_) {
        return *default_;
    }
    std::optional<Face> face = findExact(kDefaultFamily);
    if (!face) {
        // Without Liberation Sans: whatever fontconfig takes for sans-serif.
        face = Face{"sans-serif", false, false};
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
        if (pattern) {
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            FcPattern* match = FcFontMatch(nullptr, pattern, &result);
            if (match) {
                std::string family = familyOf(match);
                if (!family.empty()) {
                    face->family = family;
                }
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pattern);
        }
    }
    default_ = face;
    return *default_;
}

std::optional<Face> FontCatalog::withTraits(const Face& face, bool bold, bool italic) {
    const bool wantBold = face.bold || bold;
    const bool wantItalic = face.italic || italic;
    if (wantBold == face.bold && wantItalic == face.italic) {
        return face;
    }
    const auto key = std::make_tuple(lowered(face.family), wantBold, wantItalic);
    auto cached = faces_.find(key);
    bool exists = false;
    if (cached != faces_.end()) {
        exists = cached->second;
    } else {
        exists = hasFace(face.family, wantBold, wantItalic);
        faces_.emplace(key, exists);
    }
    if (!exists) {
        return std::nullopt;
    }
    return Face{face.family, wantBold, wantItalic};
}

bool FontCatalog::addFile(const std::string& path) {
    if (!FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(path.c_str()))) {
        return false;
    }
    forget();
    return true;
}

void FontCatalog::forget() {
    names_.clear();
    faces_.clear();
    default_.reset();
}

}  // namespace cocos2d::text::detail
