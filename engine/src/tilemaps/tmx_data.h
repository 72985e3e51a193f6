// A TMX layer's data text to its GIDs. Each decoder gives exactly `count`
// GIDs or fails with the reason; nothing it allocates grows with what the
// text claims beyond count GIDs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cocos2d::detail {

enum class TmxCompression { None, Zlib, Gzip };

// Decimal numbers (at most 2^32 - 1) separated by commas; blanks and line
// breaks around them are skipped, one comma may end the list.
bool decodeTmxCsv(std::string_view text, size_t count, std::vector<uint32_t>& out, std::string& why);

// Base64 of little-endian 32-bit GIDs, plain or compressed (zlib and gzip
// streams are both accepted under either name, as Tiled's readers do).
bool decodeTmxBase64(std::string_view text, TmxCompression compression, size_t count, std::vector<uint32_t>& out,
                     std::string& why);

}  // namespace cocos2d::detail
