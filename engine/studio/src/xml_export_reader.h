// The animation editor's XML export (the DragonBones 2.x skeleton: a
// <skeleton> of <armatures>, <animations> and <TextureAtlas>), read into the
// same data the JSON export gives.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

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

}  // namespace extension
}  // namespace cocos2d
