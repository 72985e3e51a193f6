#include "shaders/shader_support.h"

#include <cstddef>
#include <memory>

#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"

namespace cocos2d {
namespace shaders {

std::string readSource(const char* fileName) {
    if (!fileName || !*fileName) return std::string();
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(fileName);
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(CCFileCrypto::sharedFileCrypto()->getFileData(path.c_str(), "rb", &size));
    if (!data || size == 0) return std::string();
    return std::string(reinterpret_cast<const char*>(data.get()), size);
}

CCGLProgram* buildProgram(const std::string& vertex, const std::string& fragment, const char* what,
                          const ExtraAttribute* extra, int extraCount) {
    if (vertex.empty() || fragment.empty()) {
        CCLog("shader: %s: cannot read its shader file", what);
        return nullptr;
    }
    CCGLProgram* program = new CCGLProgram();
    // The engine says why a program does not compile or link.
    if (!program->initWithVertexShaderByteArray(vertex.c_str(), fragment.c_str())) {
        program->release();
        return nullptr;
    }
    program->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
    program->addAttribute(kCCAttributeNameColor, kCCVertexAttrib_Color);
    program->addAttribute(kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords);
    for (int i = 0; i < extraCount; ++i) program->addAttribute(extra[i].name, extra[i].index);
    if (!program->link()) {
        program->release();
        return nullptr;
    }
    program->updateUniforms();
    program->autorelease();
    return program;
}

}  // namespace shaders
}  // namespace cocos2d
