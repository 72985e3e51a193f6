#include "ui/ShaderHelpers.h"

#include <string>

#include "engine/CCGLProgram.h"
#include "engine/CCNode.h"
#include "engine/CCShaderCache.h"
#include "shaders/shader_support.h"

namespace cocos2d {

bool addShader(const char* vertexFile, const char* fragmentFile, const char* key) {
    if (!key) {
        CCLog("shader: addShader without a key");
        return false;
    }
    const std::string vertex = shaders::readSource(vertexFile);
    const std::string fragment = shaders::readSource(fragmentFile);
    const std::string what = std::string(vertex.empty() ? (vertexFile ? vertexFile : "(no vertex file)")
                                                        : (fragmentFile ? fragmentFile : "(no fragment file)"));
    CCGLProgram* program = shaders::buildProgram(vertex, fragment, what.c_str());
    if (!program) return false;
    CCShaderCache::sharedShaderCache()->addProgram(program, key);
    return true;
}

void setShader(CCNode* node, const char* key) {
    if (!node || !key) return;
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(key);
    if (program) node->setShaderProgram(program);
}

}  // namespace cocos2d
