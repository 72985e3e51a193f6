// The armature data of every export read so far: armatures, animations and
// texture pieces by name, and per export the names it added and the sprite
// sheets it uses, so that removing the export removes what it brought.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/CCDictionary.h"
#include "engine/CCObject.h"
#include "engine/studio/CCDatas.h"

namespace cocos2d {
namespace extension {

namespace detail {
class ArmatureAsyncLoader;
}

// A sprite sheet: its property list and its image, as paths taken from the
// export's folder.
struct SpriteSheetInfo {
    std::string plistPath;
    std::string imagePath;
};

// What one export added.
struct RelativeData {
    std::vector<SpriteSheetInfo> spriteSheets;
    std::vector<std::string> armatures;
    std::vector<std::string> animations;
    std::vector<std::string> textures;
    // The frames each XML texture atlas added, by its path: no sheet of
    // property lists names them.
    std::map<std::string, std::vector<std::string>> atlasFrames;
};

class CCArmatureDataManager : public CCObject {
public:
    static CCArmatureDataManager* sharedArmatureDataManager();
    // Drops the manager with all its data, and the reader's list of exports.
    static void purge();

    CCArmatureDataManager();
    ~CCArmatureDataManager() override;
    virtual bool init();

    // A name added again replaces the earlier data. configFilePath, when it
    // names an export being tracked, records the name for that export.
    void addArmatureData(const char* id, CCArmatureData* armatureData, const char* configFilePath = "");
    CCArmatureData* getArmatureData(const char* id);
    void removeArmatureData(const char* id);

    void addAnimationData(const char* id, CCAnimationData* animationData, const char* configFilePath = "");
    CCAnimationData* getAnimationData(const char* id);
    void removeAnimationData(const char* id);

    void addTextureData(const char* id, CCTextureData* textureData, const char* configFilePath = "");
    CCTextureData* getTextureData(const char* id);
    void removeTextureData(const char* id);

    // Reads the export (once); the sprite sheets it names come with it.
    void addArmatureFileInfo(const char* configFilePath);
    // Reads the export with the given sprite sheet instead of the ones it
    // names.
    void addArmatureFileInfo(const char* imagePath, const char* plistPath, const char* configFilePath);
    // The same off the main thread: the export is read and parsed, and its
    // sprite sheets' images decoded, on workers; the data goes to the manager
    // on the main thread, in a later frame. The selector (or the script
    // handler, called with the number) gets the progress, the share of the
    // export and its images done, in order as each finishes; the last call
    // (1) comes once the data and the sprite frames are there, also when
    // something could not be read (with one console line). An export read
    // already is answered with 1 at the next frame. The target is retained
    // until its last call.
    void addArmatureFileInfoAsync(const char* configFilePath, CCObject* target, SEL_SCHEDULE selector);
    void addArmatureFileInfoAsync(const char* imagePath, const char* plistPath, const char* configFilePath,
                                  CCObject* target, SEL_SCHEDULE selector);
    // The manager takes over the script handler.
    void addArmatureFileInfoAsync(const char* configFilePath, int nHandler);
    void addArmatureFileInfoAsync(const char* imagePath, const char* plistPath, const char* configFilePath,
                                  int nHandler);
    // Blocks until an export read off the main thread waits for the next
    // frame; false when `milliseconds` pass first or nothing is being read.
    // For callers that turn the frames themselves: tests.
    bool waitForAsyncData(int milliseconds);

    // Records the sprite sheet for the export (once) and loads it. A sheet
    // named ".xml" is a texture atlas in XML (the XML export's form); without
    // an image it takes the one it names beside itself.
    void addSpriteFrameFromFile(const char* plistPath, const char* imagePath, const char* configFilePath = "");
    // Removes the export's armatures, animations, texture pieces and sprite
    // sheets, so it can be read again.
    void removeArmatureFileInfo(const char* configFilePath);

    // Whether the export being read brings its own sprite sheets (the
    // one-argument addArmatureFileInfo) or not (the three-argument one).
    bool isAutoLoadSpriteFile() const { return m_bAutoLoadSpriteFile; }

    CCDictionary* getArmatureDatas() { return &m_armatureDatas; }
    CCDictionary* getAnimationDatas() { return &m_animationDatas; }
    CCDictionary* getTextureDatas() { return &m_textureDatas; }

    // Starts tracking an export (nothing when already tracked).
    void addRelativeData(const char* configFilePath);
    // Null for an export not tracked.
    RelativeData* getRelativeData(const char* configFilePath);

private:
    // Where sprite sheets enter and leave the engine's sprite frame cache.
    // The names of the frames an XML texture atlas added (none for others).
    static std::vector<std::string> loadSpriteFrames(const SpriteSheetInfo& sheet);
    static void unloadSpriteFrames(const SpriteSheetInfo& sheet);

    void loadAsync(const char* imagePath, const char* plistPath, const char* configFilePath, bool ownSheets,
                   CCObject* target, SEL_SCHEDULE selector, int nHandler);

    detail::ArmatureAsyncLoader* m_pAsyncLoader = nullptr;
    CCDictionary m_armatureDatas;
    CCDictionary m_animationDatas;
    CCDictionary m_textureDatas;
    bool m_bAutoLoadSpriteFile = false;
    std::map<std::string, RelativeData> m_relativeDatas;
};

}  // namespace extension
}  // namespace cocos2d
