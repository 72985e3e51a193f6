// The configuration reader: the dictionary of a property-list file (plain or
// encrypted), cached per file name for the life of the process, and integers
// read at a path of nested keys.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace cocos2d {
class CCDictionary;
}

// The only configuration file the program reads.
extern const char* const SETTINGS;

class CConfigData {
public:
    // The cached configuration of the file, made and loaded on first use.
    // Never null; a file that could not be read stays cached without a
    // dictionary and is not read again.
    static CConfigData* getConfig(const char* fileName);
    // Drops every cached configuration: the next getConfig reads its file
    // again. Pointers handed out before are no longer valid.
    static void purgeConfigs();

    // Reads the file into a dictionary unless one is already held.
    void loadConfigData(const char* fileName);

    // The integer at a path of `count` keys (texts): 0 for a count below 1, a
    // missing dictionary or key, or an intermediate value that is not a
    // dictionary. The last value is read with CCString::intValue.
    int getIntValue(int count, ...);

    ~CConfigData();
    CConfigData(const CConfigData&) = delete;
    CConfigData& operator=(const CConfigData&) = delete;

private:
    CConfigData() = default;

    cocos2d::CCDictionary* m_pDict = nullptr;

    static std::map<std::string, std::unique_ptr<CConfigData>> m_mapConfigs;
};
