// An armature export read off the main thread: the file read and decrypted,
// the JSON parsed and its armatures, animations and textures made on a worker,
// then handed to the data manager on the main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/studio/CCArmatureDataManager.h"

namespace cocos2d {
namespace extension {
namespace detail {

class LoadedExport {
public:
    // Main thread: the export as named and its full path; the position read
    // scale and the decryption key are taken as they are now.
    LoadedExport(const std::string& filePath, const std::string& fullPath);
    ~LoadedExport();
    LoadedExport(const LoadedExport&) = delete;
    LoadedExport& operator=(const LoadedExport&) = delete;

    // Any thread, once. False when the export is refused.
    bool load();
    // Main thread, after load(): hands the data (not the sprite sheets) to
    // the manager and marks the export read, or prints the one console line
    // of its refusal. True when the data is there.
    bool commit();
    // The sprite sheets the export names, from its folder.
    const std::vector<SpriteSheetInfo>& spriteSheets() const;
    const std::string& filePath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace detail
}  // namespace extension
}  // namespace cocos2d
