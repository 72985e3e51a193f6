#include "engine/CCShaderCache.h"

#include <GLES2/gl2.h>

#include "engine/CCGLProgram.h"
#include "engine/ccShaders.h"

namespace cocos2d {

namespace {

CCShaderCache* s_sharedShaderCache = nullptr;

struct Builtin {
    const char* key;
    const GLchar* const* vert;
    const GLchar* const* frag;
    unsigned int attributes;  // kCCVertexAttribFlag_*
};

const Builtin kBuiltins[] = {
    {kCCShader_PositionTextureColor, &ccPositionTextureColor_vert, &ccPositionTextureColor_frag,
     kCCVertexAttribFlag_PosColorTex},
    {kCCShader_PositionTextureColorAlphaTest, &ccPositionTextureColor_vert, &ccPositionTextureColorAlphaTest_frag,
     kCCVertexAttribFlag_PosColorTex},
    {kCCShader_PositionColor, &ccPositionColor_vert, &ccPositionColor_frag,
     kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color},
    {kCCShader_PositionTexture, &ccPositionTexture_vert, &ccPositionTexture_frag,
     kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords},
    {kCCShader_PositionTexture_uColor, &ccPositionTexture_uColor_vert, &ccPositionTexture_uColor_frag,
     kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords},
    {kCCShader_PositionTextureA8Color, &ccPositionTextureA8Color_vert, &ccPositionTextureA8Color_frag,
     kCCVertexAttribFlag_PosColorTex},
    {kCCShader_Position_uColor, &ccPosition_uColor_vert, &ccPosition_uColor_frag, kCCVertexAttribFlag_Position},
    {kCCShader_PositionLengthTexureColor, &ccPositionColorLengthTexture_vert, &ccPositionColorLengthTexture_frag,
     kCCVertexAttribFlag_PosColorTex},
};

const Builtin* findBuiltin(const std::string& key) {
    for (const Builtin& b : kBuiltins) {
        if (key == b.key) return &b;
    }
    return nullptr;
}

// Without a current context nothing can be compiled; asking GL is harmless.
bool haveContext() { return glGetString(GL_VERSION) != nullptr; }

}  // namespace

CCShaderCache* CCShaderCache::sharedShaderCache() {
    if (!s_sharedShaderCache) {
        s_sharedShaderCache = new CCShaderCache();
        s_sharedShaderCache->init();
    }
    return s_sharedShaderCache;
}

void CCShaderCache::purgeSharedShaderCache() { CC_SAFE_RELEASE_NULL(s_sharedShaderCache); }

CCShaderCache::~CCShaderCache() {
    for (auto& entry : m_pPrograms) entry.second->release();
    if (s_sharedShaderCache == this) s_sharedShaderCache = nullptr;
}

bool CCShaderCache::init() { return true; }

CCGLProgram* CCShaderCache::buildDefault(const std::string& key, CCGLProgram* into) {
    const Builtin* builtin = findBuiltin(key);
    if (!builtin || !haveContext()) return nullptr;
    if (!into->initWithVertexShaderByteArray(*builtin->vert, *builtin->frag)) return nullptr;
    if (builtin->attributes & kCCVertexAttribFlag_Position) {
        into->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
    }
    if (builtin->attributes & kCCVertexAttribFlag_Color) {
        into->addAttribute(kCCAttributeNameColor, kCCVertexAttrib_Color);
    }
    if (builtin->attributes & kCCVertexAttribFlag_TexCoords) {
        into->addAttribute(kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords);
    }
    if (!into->link()) return nullptr;
    into->updateUniforms();
    return into;
}

void CCShaderCache::loadDefaultShaders() {
    for (const Builtin& b : kBuiltins) programForKey(b.key);
}

void CCShaderCache::reloadDefaultShaders() {
    for (const Builtin& b : kBuiltins) {
        auto it = m_pPrograms.find(b.key);
        if (it == m_pPrograms.end()) {
            programForKey(b.key);
            continue;
        }
        it->second->reset();
        buildDefault(b.key, it->second);
    }
}

CCGLProgram* CCShaderCache::programForKey(const char* key) {
    if (!key) return nullptr;
    auto it = m_pPrograms.find(key);
    if (it != m_pPrograms.end()) return it->second;
    if (!findBuiltin(key)) return nullptr;
    CCGLProgram* program = new CCGLProgram();
    if (!buildDefault(key, program)) {
        program->release();
        return nullptr;
    }
    m_pPrograms.emplace(key, program);
    return program;
}

void CCShaderCache::addProgram(CCGLProgram* program, const char* key) {
    if (!key || !program) return;
    program->retain();
    auto it = m_pPrograms.find(key);
    if (it != m_pPrograms.end()) {
        it->second->release();
        it->second = program;
    } else {
        m_pPrograms.emplace(key, program);
    }
}

}  // namespace cocos2d
