// Font names to faces on fontconfig. fontconfig answers every query with its
// closest font, so names are matched here against the fonts' own family, full
// and PostScript names, with an alias table for the names scripts use.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "engine/text/text_engine.h"

namespace cocos2d::text::detail {

class FontCatalog {
public:
    // "" is the default face; unknown names give nothing.
    std::optional<Face> find(std::string_view name);
    Face defaultFace();
    std::optional<Face> withTraits(const Face& face, bool bold, bool italic);
    // Registers a font file with the process's fontconfig configuration.
    bool addFile(const std::string& path);

private:
    std::optional<Face> findExact(std::string_view name) const;
    bool hasFace(const std::string& family, bool bold, bool italic) const;
    void forget();

    std::unordered_map<std::string, std::optional<Face>> names_;
    std::map<std::tuple<std::string, bool, bool>, bool> faces_;
    std::optional<Face> default_;
};

}  // namespace cocos2d::text::detail
