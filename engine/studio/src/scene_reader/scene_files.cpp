#include "scene_files.h"

#include <sys/stat.h>

#include <cstring>

#include "engine/CCFileUtils.h"
#include "engine/CCPlatformMacros.h"
#include "engine/studio/DictionaryHelper.h"

namespace cocos2d {
namespace extension {
namespace scene_reader {

namespace {

constexpr size_t kMaxPath = 1024;

// A path the file gives is relative, of sane length and never climbs above
// the scene's folder.
bool safeRelative(const char* path, const char* what) {
    const size_t length = std::strlen(path);
    if (length > kMaxPath) {
        CCLog("cocos2d: SceneReader: the %s path is longer than %zu bytes, left out", what, kMaxPath);
        return false;
    }
    if (path[0] == '/' || path[0] == '\\' || std::strchr(path, ':')) {
        CCLog("cocos2d: SceneReader: the %s path %s is absolute, left out", what, path);
        return false;
    }
    const char* p = path;
    while (*p) {
        const char* end = p + std::strcspn(p, "/\\");
        if (end - p == 2 && p[0] == '.' && p[1] == '.') {
            CCLog("cocos2d: SceneReader: the %s path %s leaves the scene's folder, left out", what, path);
            return false;
        }
        p = *end ? end + 1 : end;
    }
    return true;
}

}  // namespace

bool fileExists(const SceneComponentData& data, const std::string& path) {
    if (data.knownFiles) {
        auto known = data.knownFiles->find(path);
        if (known != data.knownFiles->end()) return known->second;
    }
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const bool exists = files->isFileExist(files->fullPathForFilename(path.c_str()));
    if (data.knownFiles) data.knownFiles->emplace(path, exists);
    return exists;
}

bool largerThan(const std::string& fullPath, unsigned long limit) {
    struct stat st {};
    return stat(fullPath.c_str(), &st) == 0 && static_cast<unsigned long long>(st.st_size) > limit;
}

const char* componentClass(const SceneComponentData& data) {
    const char* name = DICTOOL->getStringValue_json(*data.json, "classname");
    return name ? name : "";
}

bool componentFile(const SceneComponentData& data, const char* what, ComponentFile* file) {
    *file = ComponentFile();
    const rapidjson::Value& fileData = DICTOOL->getSubDictionary_json(*data.json, "fileData");
    if (fileData.IsNull()) return true;
    const char* path = DICTOOL->getStringValue_json(fileData, "path");
    if (!path || !*path) return true;
    if (!safeRelative(path, what)) return false;
    file->resourceType = DICTOOL->getIntValue_json(fileData, "resourceType");
    file->path = *data.folder + path;
    if (file->resourceType == 1) {
        const char* sheet = DICTOOL->getStringValue_json(fileData, "plistFile");
        if (!sheet || !*sheet) {
            CCLog("cocos2d: SceneReader: the %s frame %s names no sprite sheet, left out", what, path);
            return false;
        }
        if (!safeRelative(sheet, what)) return false;
        file->sheet = *data.folder + sheet;
        file->path = path;  // a frame name, not a file
    }
    return true;
}

}  // namespace scene_reader
}  // namespace extension
}  // namespace cocos2d
