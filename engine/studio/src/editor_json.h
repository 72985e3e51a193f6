// Parsing the editor's JSON files (armature exports, layouts): a leading
// byte-order mark is skipped, nesting is bounded before parsing, the parse
// keeps a constant call depth and checks the UTF-8.
#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <string>

namespace cocos2d {
namespace extension {

// True when the text is a JSON object nested at most maxNesting levels;
// otherwise *why says what is wrong.
bool parseEditorJson(const char* text, size_t length, int maxNesting, rapidjson::Document* doc, std::string* why);

// The same on a buffer the document may keep its strings in: text[length]
// must be writable and is set to 0; the buffer must outlive the document.
// Strings are not copied, which saves a large layout most of its parse.
bool parseEditorJsonInsitu(char* text, size_t length, int maxNesting, rapidjson::Document* doc, std::string* why);

}  // namespace extension
}  // namespace cocos2d
