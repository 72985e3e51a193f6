// The animation editor's XML export (the DragonBones 2.x skeleton: a
// <skeleton> of <armatures>, <animations> and <TextureAtlas>), read into the
// same data the JSON export gives.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/CCGeometry.h"
#include "export_pieces.h"

namespace cocos2d {
namespace extension {

// True when the text's first character (after a byte-order mark and white
// space) opens a markup tag.
bool looksLikeXml(const char* text, size_t length);

// Readies the XML parser; on the main thread before any worker reads.
void prepareXmlReading();

// Null, with *why saying what is wrong, when the text is refused whole: not
// well-formed, holding a document type declaration, not a skeleton or
// texture atlas, or more pieces than allowed.
std::unique_ptr<ExportPieces> readXmlExport(const char* text, size_t length, DataInfo* info, float positionScale,
                                            std::string* why);

// A texture atlas's sub-texture as a sprite frame takes it, in the image's
// pixels: its region (the upright size when turned), whether it is stored a
// quarter turn clockwise, the region's size on the image, the offset of its
// centre from the untrimmed image's (y up) and the untrimmed size.
struct AtlasFrame {
    std::string name;
    CCRect rect;
    bool rotated = false;
    CCSize atlasSize;
    CCPoint offset;
    CCSize originalSize;
};

// The texture atlas of a file (its root, or the skeleton's first naming an
// image, else its first): the image it names and its good sub-textures; the
// first problem met and the count.
struct XmlAtlas {
    std::string imagePath;
    std::vector<AtlasFrame> frames;
    std::string firstProblem;
    int problemCount = 0;
    void problem(const std::string& what) {
        if (problemCount++ == 0) firstProblem = what;
    }
};

// False, with *why, when the file is refused whole (as an export is, or with
// no atlas, or more sub-textures than the piece limit).
bool readXmlAtlas(const char* content, size_t length, XmlAtlas* atlas, std::string* why);

// True when the relative path stays inside the folder it is taken from: not
// absolute, no ".." part.
bool staysInFolder(const std::string& path);

}  // namespace extension
}  // namespace cocos2d
