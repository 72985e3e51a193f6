// The programs of the process by key: the engine's built-in programs
// (kCCShader_* keys, built when first asked for while a GL context is
// current) and those the application adds.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/CCObject.h"

namespace cocos2d {

class CCGLProgram;

class CCShaderCache : public CCObject {
public:
    static CCShaderCache* sharedShaderCache();
    // Drops the cache and its programs.
    static void purgeSharedShaderCache();

    CCShaderCache() = default;
    ~CCShaderCache() override;
    bool init();

    // Builds every built-in program now.
    void loadDefaultShaders();
    // Rebuilds the built-in programs in place (after the GL context was
    // lost): objects holding them keep working.
    void reloadDefaultShaders();

    // The program of the key, or null. A built-in key is built on first use.
    CCGLProgram* programForKey(const char* key);
    // Retains the program under the key, replacing (and releasing) the one
    // there; objects that already hold the old one keep it.
    void addProgram(CCGLProgram* program, const char* key);

private:
    CCGLProgram* buildDefault(const std::string& key, CCGLProgram* into);

    std::unordered_map<std::string, CCGLProgram*> m_pPrograms;
};

}  // namespace cocos2d
