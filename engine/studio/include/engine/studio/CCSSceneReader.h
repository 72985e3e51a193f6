// The scene reader: a node tree from the scene editor's JSON file, each
// object a node with its components.
//
// The file is an object; it and every object in its "gameobjects" arrays
// is a node with "tag", "x", "y", "scaleX", "scaleY", "rotation",
// "visible" and "ZOrder" (the names the layout files use), its
// "components" and its own "gameobjects" (its children). A component
// object names its class in "classname" and may name itself in "name"
// (else it is named after its class); its file is "fileData": "path"
// relative to the scene file's folder, "resourceType" 0 for a file, 1 for
// a frame of the sprite sheet "plistFile". Classes: CCSprite,
// CCTMXTiledMap, CCParticleSystemQuad, CCArmature (an export whose
// armature is named after the file), GUIComponent (a layout in a touch
// group) as CCComRender; CCComAttribute (an attribute file); CCComAudio
// (a sound, with "loop"); CCComController.
//
// A file that cannot be read, is not such an object, nests objects deeper
// than kMaxDepth or holds more than kMaxNodes nodes or kMaxComponents
// components on a node gives null with one console line. A component of an
// unknown class, or whose file is missing, absolute or reaches out of the
// scene's folder (".."), is left out with one console line.
#pragma once

#include <string>
#include <unordered_map>

#include <rapidjson/document.h>

#include "engine/CCObject.h"

namespace cocos2d {

class CCNode;

namespace extension {

// What a component's serialize is given by the reader.
struct SceneComponentData {
    const rapidjson::Value* json;  // the component's object
    const std::string* folder;     // the scene file's folder, ending in "/" (or empty)
    // Whether each file asked about exists, kept for one read (a scene names
    // the same few files over and over); null asks the file system each time.
    std::unordered_map<std::string, bool>* knownFiles = nullptr;
};

// Told of each component the reader adds: (the component, its
// SceneComponentData).
typedef void (CCObject::*SEL_CallFuncOD)(CCObject*, void*);
#define callfuncOD_selector(_SELECTOR) (::cocos2d::extension::SEL_CallFuncOD)(&_SELECTOR)

class SceneReader {
public:
    static SceneReader* sharedSceneReader();
    // Drops the reader's target and the scene it remembers; the instance
    // stays, so a handle a script keeps never dangles.
    static void purge();
    static const char* sceneReaderVersion();
    // rec (not retained) and selector are told of each component read;
    // null stops it.
    static void setTarget(CCObject* rec, SEL_CallFuncOD selector);

    // The scene's root node (autoreleased), or null. The reader keeps the
    // root (retained) for getNodeByTag until the next read or purge.
    CCNode* createNodeWithSceneFile(const char* pszFileName);
    // The first node of the last scene read, depth first, with the tag.
    CCNode* getNodeByTag(int nTag);

    static constexpr int kMaxDepth = 32;
    static constexpr int kMaxNodes = 10000;
    static constexpr int kMaxComponents = 64;
    static constexpr unsigned long kMaxFileBytes = 16ul << 20;

private:
    SceneReader();
    ~SceneReader() = delete;
    SceneReader(const SceneReader&) = delete;
    SceneReader& operator=(const SceneReader&) = delete;

    CCNode* m_pNode = nullptr;
};

}  // namespace extension
}  // namespace cocos2d
