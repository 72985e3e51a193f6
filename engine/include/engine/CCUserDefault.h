// Small persistent settings: values by key, kept in "UserDefault.xml" in the
// writable directory.
//
// Every set writes the whole file again: to a temporary file beside it,
// synced, then renamed over the old one, so a crash or a full disk leaves
// either the old file or the new one, never a torn one. A write that fails
// keeps the old file and the value in memory; the next set or flush() tries
// again. Keys that are not XML names, and texts XML cannot carry (control
// characters, invalid UTF-8), are stored in a form that can.
#pragma once

#include <map>
#include <string>

namespace cocos2d {

class CCUserDefault {
public:
    ~CCUserDefault();

    // The getters give the default when the key is absent (or null).
    bool getBoolForKey(const char* pKey);
    bool getBoolForKey(const char* pKey, bool defaultValue);
    int getIntegerForKey(const char* pKey);
    int getIntegerForKey(const char* pKey, int defaultValue);
    float getFloatForKey(const char* pKey);
    float getFloatForKey(const char* pKey, float defaultValue);
    double getDoubleForKey(const char* pKey);
    double getDoubleForKey(const char* pKey, double defaultValue);
    std::string getStringForKey(const char* pKey);
    std::string getStringForKey(const char* pKey, const std::string& defaultValue);

    // A null or empty key is ignored.
    void setBoolForKey(const char* pKey, bool value);
    void setIntegerForKey(const char* pKey, int value);
    void setFloatForKey(const char* pKey, float value);
    void setDoubleForKey(const char* pKey, double value);
    void setStringForKey(const char* pKey, const std::string& value);

    // Writes the file when a write failed since the last one that succeeded.
    void flush();
    // True when the file holds every value set.
    bool isSaved() const { return !m_bDirty; }

    // Reads the file (making it when missing) the first time.
    static CCUserDefault* sharedUserDefault();
    static void purgeSharedUserDefault();
    // The writable directory's "UserDefault.xml".
    static const std::string& getXMLFilePath();
    static bool isXMLFileExist();

private:
    CCUserDefault();
    void load();
    // True when the file now holds the values.
    bool save();
    const std::string* find(const char* pKey) const;
    void set(const char* pKey, std::string value);

    std::map<std::string, std::string> m_values;
    bool m_bDirty = false;
};

}  // namespace cocos2d
