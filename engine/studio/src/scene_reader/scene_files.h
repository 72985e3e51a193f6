// What the scene components share: the file a component's object names,
// checked to stay inside the scene's folder.
#pragma once

#include <string>

#include "engine/studio/CCSSceneReader.h"

namespace cocos2d {
namespace extension {
namespace scene_reader {

struct ComponentFile {
    std::string path;   // the scene's folder + "path"; empty when the object names none
    std::string sheet;  // folder + "plistFile", for resourceType 1
    int resourceType = 0;
};

// The component's "fileData". False, with one console line naming what,
// when the path is absolute, climbs out with "..", or is too long.
bool componentFile(const SceneComponentData& data, const char* what, ComponentFile* file);

// Whether the file exists, through the read's memo.
bool fileExists(const SceneComponentData& data, const std::string& path);

// Whether a file (a full path) on disk is larger than limit bytes, asked
// before it is read whole.
bool largerThan(const std::string& fullPath, unsigned long limit);

// The component's class name ("" when none).
const char* componentClass(const SceneComponentData& data);

}  // namespace scene_reader
}  // namespace extension
}  // namespace cocos2d
