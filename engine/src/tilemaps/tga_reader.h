// Truevision TGA images as the tile map atlas reads them: uncompressed or
// run-length encoded, true colour (24 or 32 bits) or grey (8 bits), any
// origin corner; colour-mapped images are refused. Every length is checked
// against the bytes there are, and the image has at most kMaxPixels pixels.
#pragma once

#include <cstddef>
#include <string>

#include "engine/CCTileMapAtlas.h"

namespace cocos2d::detail {

constexpr size_t kMaxTgaPixels = size_t{1} << 20;

// RGB rows from the bottom into out; false with the reason.
bool readTga(const unsigned char* data, size_t size, sImageTGA& out, std::string& why);

}  // namespace cocos2d::detail
