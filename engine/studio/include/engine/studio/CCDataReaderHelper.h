// Reads the animation editor's export through the decrypting reader, JSON
// (".ExportJson" or ".json") or XML (".xml", the DragonBones 2.x skeleton;
// markup is read as XML whatever the extension), and hands its armatures,
// animations and textures to CCArmatureDataManager, with the sprite sheets
// it names.
//
// A bad export never crashes: a file that is missing, too large, not JSON or
// well-formed XML, holding a document type declaration, nested too deep or
// holding more pieces than the limit is refused whole; a
// bad piece inside (a bone without a name, a bone whose parent is missing, a
// value of the wrong type) is skipped or read as its default. Each load prints
// at most one console line, naming the file, the first problem and how many
// more there were.
#pragma once

#include <string>
#include <vector>

#include "engine/CCObject.h"

namespace cocos2d {
namespace extension {

namespace detail {
class LoadedExport;
}

// What a load knows about the export it reads.
struct DataInfo {
    // The export as given, and its folder with a trailing "/" (empty when
    // there is none): the sprite sheets and particle plists it names are
    // taken from that folder.
    std::string filename;
    std::string baseFilePath;
    // "content_scale": the scale the editor exported the images at; kept
    // for the runtime, positions are not scaled by it.
    float contentScale = 1;
    // The "version" of the armature read last; older versions are read with
    // their own rules (see CCDatas.h). An armature without one counts as 0.1,
    // an export without armatures as 0: both take the oldest rules. An
    // animation is read with the version of its armature of the same name.
    // An XML export is made into data of 1.0's rules and says 1.0.
    float cocoStudioVersion = 0;
};

class CCDataReaderHelper : public CCObject {
public:
    // Exports larger than this are refused before they are read.
    static constexpr unsigned long kMaxFileSize = 16ul << 20;
    // Deeper JSON nesting than this is refused (an export needs about 11).
    static constexpr int kMaxNesting = 32;
    // Bones, displays, movements, movement bones, keyframes, textures and
    // contour vertices of one export together; more refuses the export.
    static constexpr int kMaxPieces = 1 << 18;

    static CCDataReaderHelper* sharedDataReaderHelper();
    static void purge();

    // Positions (bones, keyframes, displays) are multiplied by this as they
    // are read; for resolutions other than the export's. Default 1.
    static void setPositionReadScale(float scale);
    static float getPositionReadScale();

    // Reads the export once: later calls for the same path do nothing and
    // answer true until removeConfigFile. False (with a console line) when
    // the file cannot be read or is refused.
    bool addDataFromFile(const char* filePath);
    // Whether the export was read and not removed since.
    bool isConfigFileRead(const char* filePath) const;
    // Forgets that the export was read, so the next addDataFromFile reads it
    // again. The data stays with the manager.
    void removeConfigFile(const char* configFile);

    // Reads export text. dataInfo's filename and baseFilePath name the export;
    // contentScale and cocoStudioVersion are filled in. False, with nothing
    // handed to the manager, when the text is refused whole.
    static bool addDataFromJsonCache(const char* fileContent, size_t length, DataInfo* dataInfo);

private:
    // Marks the exports it hands over as read.
    friend class detail::LoadedExport;

    std::vector<std::string> m_arrConfigFileList;
};

}  // namespace extension
}  // namespace cocos2d
