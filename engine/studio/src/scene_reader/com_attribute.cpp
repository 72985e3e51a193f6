#include "engine/studio/CCComAttribute.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "../editor_json.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/studio/DictionaryHelper.h"
#include "scene_files.h"

namespace cocos2d {
namespace extension {

namespace {

int toInt(double number) {
    if (std::isnan(number)) return 0;
    if (number >= 2147483647.0) return 2147483647;
    if (number <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(number);
}

}  // namespace

CCComAttribute::CCComAttribute() { m_strName = "CCComAttribute"; }

CCComAttribute::~CCComAttribute() = default;

CCComAttribute* CCComAttribute::create() {
    auto* com = new CCComAttribute();
    com->autorelease();
    return com;
}

bool CCComAttribute::init() { return true; }

bool CCComAttribute::store(const std::string& key, Value value) {
    auto it = m_values.find(key);
    if (it != m_values.end()) {
        it->second = std::move(value);
        return true;
    }
    if (m_values.size() >= kMaxValues) {
        CCLog("cocos2d: CCComAttribute: more than %zu values; \"%s\" not kept", kMaxValues, key.c_str());
        return false;
    }
    m_values.emplace(key, std::move(value));
    return true;
}

void CCComAttribute::setInt(const char* key, int value) {
    if (!key) return;
    Value v;
    v.number = value;
    store(key, std::move(v));
}

void CCComAttribute::setFloat(const char* key, float value) {
    if (!key) return;
    Value v;
    v.number = value;
    store(key, std::move(v));
}

void CCComAttribute::setBool(const char* key, bool value) {
    if (!key) return;
    Value v;
    v.kind = Value::Boolean;
    v.boolean = value;
    store(key, std::move(v));
}

void CCComAttribute::setCString(const char* key, const char* value) {
    if (!key) return;
    Value v;
    v.kind = Value::Text;
    v.text = value ? value : "";
    store(key, std::move(v));
}

int CCComAttribute::getInt(const char* key, int def) const {
    auto it = key ? m_values.find(key) : m_values.end();
    if (it == m_values.end() || it->second.kind != Value::Number) return def;
    return toInt(it->second.number);
}

float CCComAttribute::getFloat(const char* key, float def) const {
    auto it = key ? m_values.find(key) : m_values.end();
    if (it == m_values.end() || it->second.kind != Value::Number) return def;
    return static_cast<float>(it->second.number);
}

bool CCComAttribute::getBool(const char* key, bool def) const {
    auto it = key ? m_values.find(key) : m_values.end();
    if (it == m_values.end() || it->second.kind != Value::Boolean) return def;
    return it->second.boolean;
}

const char* CCComAttribute::getCString(const char* key, const char* def) const {
    auto it = key ? m_values.find(key) : m_values.end();
    if (it == m_values.end() || it->second.kind != Value::Text) return def;
    return it->second.text.c_str();
}

bool CCComAttribute::parse(const std::string& jsonPath) {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string fullPath = files->fullPathForFilename(jsonPath.c_str());
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data;
    const bool exists = !jsonPath.empty() && files->isFileExist(fullPath);
    if (exists && scene_reader::largerThan(fullPath, kMaxFileBytes)) size = kMaxFileBytes + 1;
    if (exists && size == 0) {
        data.reset(CCFileCrypto::sharedFileCrypto()->getFileData(fullPath.c_str(), "rb", &size));
    }
    if ((!data || size == 0) && size <= kMaxFileBytes) {
        CCLog("cocos2d: CCComAttribute: cannot read the attribute file %s", jsonPath.c_str());
        return false;
    }
    if (size > kMaxFileBytes) {
        CCLog("cocos2d: CCComAttribute: the attribute file %s is larger than %lu bytes, not read", jsonPath.c_str(),
              kMaxFileBytes);
        return false;
    }
    rapidjson::Document doc;
    std::string why;
    if (!parseEditorJson(reinterpret_cast<const char*>(data.get()), size, 16, &doc, &why)) {
        CCLog("cocos2d: CCComAttribute: the attribute file %s is %s", jsonPath.c_str(), why.c_str());
        return false;
    }
    for (auto member = doc.MemberBegin(); member != doc.MemberEnd(); ++member) {
        const std::string key(member->name.GetString(), member->name.GetStringLength());
        const rapidjson::Value& value = member->value;
        Value v;
        if (value.IsNumber()) {
            v.number = value.GetDouble();
        } else if (value.IsBool()) {
            v.kind = Value::Boolean;
            v.boolean = value.GetBool();
        } else if (value.IsString() && value.GetStringLength() <= kMaxTextBytes) {
            v.kind = Value::Text;
            v.text.assign(value.GetString(), value.GetStringLength());
        } else {
            continue;
        }
        if (!store(key, std::move(v))) break;
    }
    return true;
}

bool CCComAttribute::serialize(void* r) {
    if (!r) return false;
    const SceneComponentData& data = *static_cast<SceneComponentData*>(r);
    scene_reader::ComponentFile file;
    if (!scene_reader::componentFile(data, "CCComAttribute", &file)) return false;
    return file.path.empty() || parse(file.path);
}

}  // namespace extension
}  // namespace cocos2d
