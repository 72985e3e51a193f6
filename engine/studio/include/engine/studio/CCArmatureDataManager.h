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
    // Records the sprite sheet for the export (once) and loads it.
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
    static void loadSpriteFrames(const SpriteSheetInfo& sheet);
    static void unloadSpriteFrames(const SpriteSheetInfo& sheet);

    CCDictionary m_armatureDatas;
    CCDictionary m_animationDatas;
    CCDictionary m_textureDatas;
    bool m_bAutoLoadSpriteFile = false;
    std::map<std::string, RelativeData> m_relativeDatas;
};

}  // namespace extension
}  // namespace cocos2d
