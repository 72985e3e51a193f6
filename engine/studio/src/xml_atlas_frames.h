// Sprite frames from a texture atlas in XML (the Sparrow and Starling form
// the armature editor's XML export holds), where a property list would be.
#pragma once

#include <string>
#include <vector>

#include "engine/studio/CCArmatureDataManager.h"

namespace cocos2d {
namespace extension {

// True when the sheet's file is named as XML (".xml", any case).
bool isXmlAtlas(const std::string& path);

// Adds the atlas's sub-textures to the sprite frame cache under their own
// names, on the sheet's image, or when none is given on the one the atlas
// names beside itself (refused when that leaves the atlas's folder). Bad
// sub-textures and ones reaching past the image are skipped; problems make
// one console line. The names of the frames added.
std::vector<std::string> addXmlAtlasFrames(const SpriteSheetInfo& sheet);

}  // namespace extension
}  // namespace cocos2d
