/*
 * Caches one parsed plist dictionary per file name for the process and reads integers from nested
 * keys. getConfig loads a file on first request and keeps the retained dictionary until
 * purgeConfigs.
 */
#include "host/CConfigData.h"

#include <cstdarg>

#include "engine/CCDictionary.h"
#include "engine/CCString.h"

const char* const SETTINGS = "data/globesettings.plist";

std::map<std::string, std::unique_ptr<CConfigData>> CConfigData::m_mapConfigs;

CConfigData::~CConfigData() {
    if (m_pDict) {
        m_pDict->release();
    }
}

CConfigData* CConfigData::getConfig(const char* fileName) {
    const std::string name = fileName ? fileName : "";
    auto found = m_mapConfigs.find(name);
    if (found == m_mapConfigs.end()) {
        std::unique_ptr<CConfigData> config(new CConfigData());
        config->loadConfigData(name.c_str());
        // A file that failed to load is cached too, with no dictionary, so it returns 0 for every
        // key until purgeConfigs.
        found = m_mapConfigs.emplace(name, std::move(config)).first;
    }
    return found->second.get();
}

void CConfigData::purgeConfigs() { m_mapConfigs.clear(); }

void CConfigData::loadConfigData(const char* fileName) {
    if (m_pDict || !fileName) {
        return;
    }
    m_pDict = cocos2d::CCDictionary::createWithContentsOfFile(fileName);
    if (m_pDict) {
        m_pDict->retain();
    }
}

int CConfigData::getIntValue(int count, ...) {
    if (count < 1 || !m_pDict) {
        return 0;
    }
    va_list keys;
    va_start(keys, count);
    cocos2d::CCDictionary* dict = m_pDict;
    // The first count - 1 keys walk down nested dictionaries, and the last one names the value.
    // For example, getIntValue(3, "a", "b", "c") reads ["a"]["b"]["c"]; a missing or
    // non-dictionary step gives 0.
    for (int i = 0; i < count - 1 && dict; ++i) {
        const char* key = va_arg(keys, const char*);
        dict = key ? dynamic_cast<cocos2d::CCDictionary*>(dict->objectForKey(key)) : nullptr;
    }
    int value = 0;
    if (dict) {
        const char* key = va_arg(keys, const char*);
        if (key) {
            value = dict->valueForKey(key)->intValue();
        }
    }
    va_end(keys);
    return value;
}
