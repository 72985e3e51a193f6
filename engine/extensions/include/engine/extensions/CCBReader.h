// CocosBuilder's published files (.ccbi) read into a node tree: the string
// cache, the animation sequences, the nodes with their properties and
// keyframes, and nested .ccbi files. Member variables and callbacks go to
// the owner and the document's root (native assigners and resolvers, and
// the name lists that scripts read). Every count, length, string index and
// nesting depth the file gives is checked; a bad file gives null and one
// console line.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/CCMenuItem.h"
#include "engine/CCNode.h"
#include "engine/extensions/CCControl.h"

namespace cocos2d {

class CCArray;
class CCScene;
class CCSpriteFrame;
class CCTexture2D;

namespace extension {

class CCBAnimationManager;
class CCBReader;

// Receives the nodes the file assigns to a member variable by name; true
// when the name was taken.
class CCBMemberVariableAssigner {
public:
    virtual ~CCBMemberVariableAssigner() = default;
    virtual bool onAssignCCBMemberVariable(CCObject* pTarget, const char* pMemberVariableName, CCNode* pNode) = 0;
};

// Gives the selectors the file's callbacks name; null when the name is not
// one of the target's.
class CCBSelectorResolver {
public:
    virtual ~CCBSelectorResolver() = default;
    virtual SEL_MenuHandler onResolveCCBCCMenuItemSelector(CCObject* pTarget, const char* pSelectorName) = 0;
    virtual SEL_CCControlHandler onResolveCCBCCControlSelector(CCObject* pTarget, const char* pSelectorName) = 0;
};

// One decoded property value, as the property types of the format have it.
struct CCBPropertyValue {
    int type = 0;     // the format's property type id
    float f[8] = {};  // floats: a point, a size, a float and its variance, two colours
    int i[3] = {};    // integers: position/size/scale types, an integer, blend factors, events
    bool b[2] = {};   // a check or a flip
    ccColor3B color{0, 0, 0};
    std::string s;                   // a text, a file, a selector
    CCSpriteFrame* frame = nullptr;  // a sprite frame (not retained; the reader keeps it)
    CCTexture2D* texture = nullptr;  // a texture (idem)
    CCNode* node = nullptr;          // the root of a nested file (idem)
};

// Makes the nodes of one class and takes the properties it knows; the
// default library has one for each standard class.
class CCNodeLoader : public CCObject {
public:
    // A new node (autoreleased); null when it cannot be made.
    virtual CCNode* createCCNode(CCNode* pParent, CCBReader* pReader) = 0;
    // Applies a property; false when the name is not one of the class's.
    virtual bool onHandleProp(CCNode* pNode, CCNode* pParent, const char* pName, const CCBPropertyValue& value,
                              CCBReader* pReader);
};

class CCNodeLoaderLibrary : public CCObject {
public:
    ~CCNodeLoaderLibrary() override;
    static CCNodeLoaderLibrary* library();
    // A library with the standard classes' loaders (autoreleased).
    static CCNodeLoaderLibrary* newDefaultCCNodeLoaderLibrary();
    void registerDefaultCCNodeLoaders();
    void registerCCNodeLoader(const char* pClassName, CCNodeLoader* pLoader);
    void unregisterCCNodeLoader(const char* pClassName);
    CCNodeLoader* getCCNodeLoader(const char* pClassName);
    void purge(bool releaseLoaders = true);

private:
    std::map<std::string, CCNodeLoader*> m_loaders;  // retained
};

class CCBReader : public CCObject {
public:
    // Bounds on what a file may ask for.
    static constexpr unsigned kMaxFileBytes = 16u << 20;
    static constexpr unsigned kMaxNesting = 8;    // nested .ccbi files
    static constexpr unsigned kMaxDepth = 64;     // children within one file
    static constexpr unsigned kMaxNodes = 20000;  // nodes in one read, nested files included
    static constexpr unsigned kMaxStrings = 65536;
    static constexpr unsigned kMaxKeyframes = 100000;

    explicit CCBReader(CCNodeLoaderLibrary* pLibrary = nullptr, CCBMemberVariableAssigner* pAssigner = nullptr,
                       CCBSelectorResolver* pResolver = nullptr);
    ~CCBReader() override;

    // The tree of a file found through the file utilities (null on failure),
    // its owner receiving the owner's variables and callbacks. A file's
    // autoplay sequence starts at once.
    CCNode* readNodeGraphFromFile(const char* pFileName, CCObject* pOwner = nullptr);
    CCNode* readNodeGraphFromFile(const char* pFileName, CCObject* pOwner, const CCSize& parentSize);
    // The same from bytes in memory; pName names the file in messages.
    CCNode* readNodeGraphFromData(const unsigned char* pData, unsigned long nSize, CCObject* pOwner,
                                  const CCSize& parentSize, const char* pName = "data");
    // A scene holding the file's tree.
    CCScene* createSceneWithNodeGraphFromFile(const char* pFileName, CCObject* pOwner = nullptr);

    CCObject* getOwner() { return m_pOwner; }
    CCBAnimationManager* getAnimationManager() { return m_pAnimationManager; }
    void setAnimationManager(CCBAnimationManager* pManager);
    // Every node with a manager of its own (the root and nested files' roots)
    // and those managers, in the same order.
    CCArray* getAnimationManagersForNodes() { return m_pManagers; }
    CCArray* getNodesWithAnimationManagers() { return m_pManagedNodes; }

    // The owner's variables and callbacks named by the last file read (names
    // as CCString, control events as CCInteger).
    CCArray* getOwnerCallbackNames() { return m_pOwnerCallbackNames; }
    CCArray* getOwnerCallbackNodes() { return m_pOwnerCallbackNodes; }
    CCArray* getOwnerCallbackControlEvents() { return m_pOwnerCallbackEvents; }
    CCArray* getOwnerOutletNames() { return m_pOwnerOutletNames; }
    CCArray* getOwnerOutletNodes() { return m_pOwnerOutletNodes; }

    bool isJSControlled() const { return m_bJSControlled; }
    CCNodeLoaderLibrary* getLoaderLibrary() { return m_pLibrary; }
    // The factor of positions, sizes and scales the file marks as multiplied
    // by the resolution (1 by default).
    static void setResolutionScale(float scale) { s_resolutionScale = scale; }
    static float getResolutionScale() { return s_resolutionScale; }

    // The reader's own work; not for scripts.
    struct Impl;

private:
    friend struct Impl;
    CCNode* readFile(const char* pFileName, CCObject* pOwner, const CCSize& parentSize, unsigned nesting,
                     std::string* why);
    CCNode* readData(const unsigned char* pData, unsigned long nSize, CCObject* pOwner, const CCSize& parentSize,
                     const char* pName, unsigned nesting, std::string* why);
    CCNode* start(CCNode* root, const std::string& why, const char* pName);
    void setOwner(CCObject* pOwner);
    void clearLists();

    CCNodeLoaderLibrary* m_pLibrary = nullptr;  // retained
    CCBMemberVariableAssigner* m_pAssigner = nullptr;
    CCBSelectorResolver* m_pResolver = nullptr;
    CCObject* m_pOwner = nullptr;                        // retained while a file is read and after
    CCBAnimationManager* m_pAnimationManager = nullptr;  // retained
    CCArray* m_pManagers = nullptr;
    CCArray* m_pManagedNodes = nullptr;
    CCArray* m_pOwnerCallbackNames = nullptr;
    CCArray* m_pOwnerCallbackNodes = nullptr;
    CCArray* m_pOwnerCallbackEvents = nullptr;
    CCArray* m_pOwnerOutletNames = nullptr;
    CCArray* m_pOwnerOutletNodes = nullptr;
    bool m_bJSControlled = false;
    unsigned m_nNodesRead = 0;  // in one read, nested files included
    static float s_resolutionScale;
};

}  // namespace extension
}  // namespace cocos2d
