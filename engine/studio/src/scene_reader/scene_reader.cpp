#include "engine/studio/CCSSceneReader.h"

#include <cstring>
#include <memory>

#include "../editor_json.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/CCNode.h"
#include "engine/studio/CCComAttribute.h"
#include "engine/studio/CCComAudio.h"
#include "engine/studio/CCComController.h"
#include "engine/studio/CCComRender.h"
#include "engine/studio/DictionaryHelper.h"
#include "scene_files.h"

namespace cocos2d {
namespace extension {

using Json = rapidjson::Value;

namespace {

SceneReader* s_sharedReader = nullptr;
CCObject* s_target = nullptr;
SEL_CallFuncOD s_selector = nullptr;

// A file's nesting: the root and each level of objects is an object in an
// array (two levels), a component's file one more inside it.
constexpr int kMaxJsonNesting = 2 * SceneReader::kMaxDepth + 8;

const Json& arrayOf(const Json& object, const char* key) {
    static const Json none;
    auto member = object.FindMember(key);
    return member != object.MemberEnd() && member->value.IsArray() ? member->value : none;
}

// Checks the tree's shape before anything is made: depth, node count and
// components per node. False, with one console line, when it is too big.
bool checkShape(const Json& object, int depth, int* nodes, const char* fileName) {
    if (depth > SceneReader::kMaxDepth) {
        CCLog("cocos2d: SceneReader: the scene %s nests objects deeper than %d, refused", fileName,
              SceneReader::kMaxDepth);
        return false;
    }
    if (++*nodes > SceneReader::kMaxNodes) {
        CCLog("cocos2d: SceneReader: the scene %s has more than %d objects, refused", fileName, SceneReader::kMaxNodes);
        return false;
    }
    const Json& components = arrayOf(object, "components");
    if (components.IsArray() && components.Size() > static_cast<unsigned>(SceneReader::kMaxComponents)) {
        CCLog("cocos2d: SceneReader: an object of the scene %s has more than %d components, refused", fileName,
              SceneReader::kMaxComponents);
        return false;
    }
    const Json& children = arrayOf(object, "gameobjects");
    if (!children.IsArray()) return true;
    for (const Json& child : children.GetArray()) {
        if (child.IsObject() && !checkShape(child, depth + 1, nodes, fileName)) return false;
    }
    return true;
}

CCComponent* makeComponent(const std::string& className) {
    if (className == "CCSprite" || className == "CCTMXTiledMap" || className == "CCParticleSystemQuad" ||
        className == "CCArmature" || className == "GUIComponent") {
        return CCComRender::create();
    }
    if (className == "CCComAttribute") return CCComAttribute::create();
    if (className == "CCComAudio") return CCComAudio::create();
    if (className == "CCComController") return CCComController::create();
    return nullptr;
}

// What one read shares: the scene's folder and the files it has asked about.
struct ReadState {
    ReadState() = default;
    ReadState(const ReadState&) = delete;
    ReadState& operator=(const ReadState&) = delete;
    ~ReadState() {
        for (auto& kept : attributeFiles) kept.second->release();
    }
    std::string folder;
    std::unordered_map<std::string, bool> knownFiles;
    // The first attribute component read from each file (retained: a target
    // told of it may take it off its node).
    std::unordered_map<std::string, CCComAttribute*> attributeFiles;
};

// An attribute file read before in this scene gives its values again
// without being read; false when it must be read.
bool reuseAttributes(CCComponent* component, const SceneComponentData& data, const ReadState& read,
                     std::string* path) {
    auto* attributes = dynamic_cast<CCComAttribute*>(component);
    if (!attributes) return false;
    const Json& fileData = DICTOOL->getSubDictionary_json(*data.json, "fileData");
    const char* file = fileData.IsNull() ? nullptr : DICTOOL->getStringValue_json(fileData, "path");
    if (!file || !*file) return false;
    *path = file;
    auto known = read.attributeFiles.find(*path);
    if (known == read.attributeFiles.end()) return false;
    attributes->copyValuesFrom(*known->second);
    return true;
}

void addComponents(CCNode* node, const Json& object, ReadState& read) {
    const Json& components = arrayOf(object, "components");
    if (!components.IsArray()) return;
    for (const Json& item : components.GetArray()) {
        if (!item.IsObject()) continue;
        const char* classText = DICTOOL->getStringValue_json(item, "classname");
        const std::string className = classText ? classText : "";
        CCComponent* component = makeComponent(className);
        if (!component) {
            CCLog("cocos2d: SceneReader: unknown component class \"%s\", left out", className.c_str());
            continue;
        }
        const char* name = DICTOOL->getStringValue_json(item, "name");
        component->setName(name && *name ? name : className.c_str());
        SceneComponentData data{&item, &read.folder, &read.knownFiles};
        std::string attributeFile;
        const bool reused = reuseAttributes(component, data, read, &attributeFile);
        if (!reused && className != "CCComController" && !component->serialize(&data)) continue;
        if (!node->addComponent(component)) continue;
        if (!reused && !attributeFile.empty()) {
            component->retain();
            read.attributeFiles.emplace(attributeFile, static_cast<CCComAttribute*>(component));
        }
        if (s_target && s_selector) (s_target->*s_selector)(component, &data);
    }
}

CCNode* nodeFrom(const Json& object, ReadState& read) {
    CCNode* node = CCNode::create();
    node->setTag(DICTOOL->getIntValue_json(object, "tag", -1));
    node->setPosition(ccp(DICTOOL->getFloatValue_json(object, "x"), DICTOOL->getFloatValue_json(object, "y")));
    node->setScaleX(DICTOOL->getFloatValue_json(object, "scaleX", 1.0f));
    node->setScaleY(DICTOOL->getFloatValue_json(object, "scaleY", 1.0f));
    node->setRotation(DICTOOL->getFloatValue_json(object, "rotation"));
    node->setVisible(DICTOOL->getBooleanValue_json(object, "visible", true));
    node->setZOrder(DICTOOL->getIntValue_json(object, "ZOrder"));
    addComponents(node, object, read);
    const Json& children = arrayOf(object, "gameobjects");
    if (children.IsArray()) {
        for (const Json& child : children.GetArray()) {
            if (!child.IsObject()) continue;
            CCNode* childNode = nodeFrom(child, read);  // depth checked before
            node->addChild(childNode, childNode->getZOrder(), childNode->getTag());
        }
    }
    return node;
}

CCNode* findByTag(CCNode* node, int tag) {
    if (node->getTag() == tag) return node;
    CCArray* children = node->getChildren();
    if (!children) return nullptr;
    for (unsigned int i = 0; i < children->count(); ++i) {
        if (CCNode* found = findByTag(static_cast<CCNode*>(children->objectAtIndex(i)), tag)) return found;
    }
    return nullptr;
}

}  // namespace

SceneReader::SceneReader() = default;

SceneReader* SceneReader::sharedSceneReader() {
    if (!s_sharedReader) s_sharedReader = new SceneReader();
    return s_sharedReader;
}

void SceneReader::purge() {
    // The instance stays (scripts may hold it); what it holds goes.
    if (s_sharedReader) CC_SAFE_RELEASE_NULL(s_sharedReader->m_pNode);
    s_target = nullptr;
    s_selector = nullptr;
}

const char* SceneReader::sceneReaderVersion() { return "1.2.0.0"; }

void SceneReader::setTarget(CCObject* rec, SEL_CallFuncOD selector) {
    s_target = rec;
    s_selector = rec ? selector : nullptr;
}

CCNode* SceneReader::createNodeWithSceneFile(const char* pszFileName) {
    CC_SAFE_RELEASE_NULL(m_pNode);
    if (!pszFileName || !*pszFileName) {
        CCLog("cocos2d: SceneReader: no scene file name");
        return nullptr;
    }
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string fullPath = files->fullPathForFilename(pszFileName);
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data;
    const bool exists = files->isFileExist(fullPath);
    // A file too large is refused before it is read whole.
    if (exists && scene_reader::largerThan(fullPath, kMaxFileBytes)) size = kMaxFileBytes + 1;
    if (exists && size == 0) {
        data.reset(CCFileCrypto::sharedFileCrypto()->getFileData(fullPath.c_str(), "rb", &size));
    }
    if ((!data || size == 0) && size <= kMaxFileBytes) {
        CCLog("cocos2d: SceneReader: cannot read the scene %s", pszFileName);
        return nullptr;
    }
    if (size > kMaxFileBytes) {
        CCLog("cocos2d: SceneReader: the scene %s is larger than %lu bytes, refused", pszFileName, kMaxFileBytes);
        return nullptr;
    }
    // The document keeps its strings in this copy (with room for the end 0).
    auto text = std::make_unique<char[]>(size + 1);
    std::memcpy(text.get(), data.get(), size);
    data.reset();
    rapidjson::Document doc;
    std::string why;
    if (!parseEditorJsonInsitu(text.get(), size, kMaxJsonNesting, &doc, &why)) {
        CCLog("cocos2d: SceneReader: the scene %s is %s", pszFileName, why.c_str());
        return nullptr;
    }
    int nodes = 0;
    if (!checkShape(doc, 0, &nodes, pszFileName)) return nullptr;
    const size_t slash = fullPath.find_last_of('/');
    ReadState read;
    read.folder = slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
    m_pNode = nodeFrom(doc, read);
    m_pNode->retain();
    return m_pNode;
}

CCNode* SceneReader::getNodeByTag(int nTag) { return m_pNode ? findByTag(m_pNode, nTag) : nullptr; }

}  // namespace extension
}  // namespace cocos2d
