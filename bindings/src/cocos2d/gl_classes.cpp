// Images, textures and programs: CCImage, CCTexture2D, CCTextureCache,
// CCGLProgram, CCShaderCache.
#include "bindings/shapes.h"
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "engine/CCGLProgram.h"
#include "engine/CCImage.h"
#include "engine/CCShaderCache.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"

using namespace cocos2d;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toFloat;
using bindings::toInt;
using bindings::toObject;
using bindings::toSelf;
using bindings::toText;

namespace {

// ---- CCImage ----

// CCImage:new(): the script holds the one reference and releases it.
int tolua_Cocos2d_CCImage_new00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCImage").end()) return args.raise("new");
    CCImage* image = new CCImage();
    // The reference new hands over counts as the script's own retain, so
    // the script's one release is let through.
    toluafix_add_script_retains(L, image, 1);
    return pushObject(L, image, "CCImage");
}

int tolua_Cocos2d_CCImage_initWithImageFile00(lua_State* L) {
    Args args(L);
    if (!args.self("CCImage").text().optNumber().end()) return args.raise("initWithImageFile");
    const auto format = static_cast<CCImage::EImageFormat>(toInt(L, 3, CCImage::kFmtPng));
    return push(L, toSelf<CCImage>(L, "initWithImageFile")->initWithImageFile(toText(L, 2), format));
}

// initWithImageData(bytes, length [, format, width, height, bits]): the
// bytes are a string; a length past its end is refused.
int tolua_Cocos2d_CCImage_initWithImageData00(lua_State* L) {
    Args args(L);
    if (!args.self("CCImage").text().number().optNumber().optNumber().optNumber().optNumber().end()) {
        return args.raise("initWithImageData");
    }
    CCImage* self = toSelf<CCImage>(L, "initWithImageData");
    size_t size = 0;
    const char* bytes = lua_type(L, 2) == LUA_TSTRING ? lua_tolstring(L, 2, &size) : nullptr;
    const int length = toInt(L, 3);
    if (!bytes || length <= 0 || static_cast<size_t>(length) > size) return push(L, false);
    // The decoders only read; the engine's signature takes a plain pointer.
    void* data = const_cast<char*>(bytes);
    return push(L, self->initWithImageData(data, length, static_cast<CCImage::EImageFormat>(toInt(L, 4, CCImage::kFmtUnKnown)),
                                           toInt(L, 5), toInt(L, 6), toInt(L, 7, 8)));
}

int tolua_Cocos2d_CCImage_saveToFile00(lua_State* L) {
    Args args(L);
    if (!args.self("CCImage").text().optBoolean().end()) return args.raise("saveToFile");
    return push(L, toSelf<CCImage>(L, "saveToFile")->saveToFile(toText(L, 2), bindings::toBool(L, 3, true)));
}

BIND_GET(CCImage, "CCImage", getDataLen)
BIND_GET(CCImage, "CCImage", hasAlpha)
BIND_GET(CCImage, "CCImage", isPremultipliedAlpha)
BIND_GET(CCImage, "CCImage", getWidth)
BIND_GET(CCImage, "CCImage", getHeight)
BIND_GET(CCImage, "CCImage", getBitsPerComponent)

// ---- CCTexture2D ----

BIND_GET_COPY(CCTexture2D, "CCTexture2D", getContentSize, "CCSize")
BIND_GET_VIEW(CCTexture2D, "CCTexture2D", getContentSizeInPixels, "const CCSize")
BIND_GET(CCTexture2D, "const CCTexture2D", getPixelsWide)
BIND_GET(CCTexture2D, "const CCTexture2D", getPixelsHigh)
BIND_GET(CCTexture2D, "const CCTexture2D", getName)
BIND_GET(CCTexture2D, "const CCTexture2D", getMaxS)
BIND_GET(CCTexture2D, "const CCTexture2D", getMaxT)
BIND_GET(CCTexture2D, "const CCTexture2D", hasPremultipliedAlpha)
BIND_GET(CCTexture2D, "const CCTexture2D", hasMipmaps)
BIND_GET(CCTexture2D, "const CCTexture2D", getPixelFormat)
BIND_CALL(CCTexture2D, setAntiAliasTexParameters)
BIND_CALL(CCTexture2D, setAliasTexParameters)
BIND_CALL(CCTexture2D, generateMipmap)
BIND_GET(CCTexture2D, "CCTexture2D", stringForFormat)

int tolua_Cocos2d_CCTexture2D_setDefaultAlphaPixelFormat00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTexture2D").number().end()) return args.raise("setDefaultAlphaPixelFormat");
    const int format = toInt(L, 2);
    if (format >= kCCTexture2DPixelFormat_RGBA8888 && format <= kCCTexture2DPixelFormat_RGB5A1) {
        CCTexture2D::setDefaultAlphaPixelFormat(static_cast<CCTexture2DPixelFormat>(format));
    }
    return 0;
}

int tolua_Cocos2d_CCTexture2D_defaultAlphaPixelFormat00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTexture2D").end()) return args.raise("defaultAlphaPixelFormat");
    return push(L, CCTexture2D::defaultAlphaPixelFormat());
}

int tolua_Cocos2d_CCTexture2D_PVRImagesHavePremultipliedAlpha00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTexture2D").boolean().end()) return args.raise("PVRImagesHavePremultipliedAlpha");
    CCTexture2D::PVRImagesHavePremultipliedAlpha(bindings::toBool(L, 2));
    return 0;
}

BIND_GET(CCTexture2D, "CCTexture2D", bitsPerPixelForFormat)

// ---- CCTextureCache ----

BIND_SHARED(CCTextureCache, sharedTextureCache)

int tolua_Cocos2d_CCTextureCache_purgeSharedTextureCache00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTextureCache").end()) return args.raise("purgeSharedTextureCache");
    CCTextureCache::purgeSharedTextureCache();
    return 0;
}

int tolua_Cocos2d_CCTextureCache_addImage00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTextureCache").text().end()) return args.raise("addImage");
    return pushObject(L, toSelf<CCTextureCache>(L, "addImage")->addImage(toText(L, 2)), "CCTexture2D");
}

int tolua_Cocos2d_CCTextureCache_textureForKey00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTextureCache").text().end()) return args.raise("textureForKey");
    return pushObject(L, toSelf<CCTextureCache>(L, "textureForKey")->textureForKey(toText(L, 2)), "CCTexture2D");
}

int tolua_Cocos2d_CCTextureCache_addPVRImage00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTextureCache").text().end()) return args.raise("addPVRImage");
    return pushObject(L, toSelf<CCTextureCache>(L, "addPVRImage")->addPVRImage(toText(L, 2)), "CCTexture2D");
}

int tolua_Cocos2d_CCTextureCache_addUIImage00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTextureCache").object("CCImage").text().end()) return args.raise("addUIImage");
    CCTextureCache* self = toSelf<CCTextureCache>(L, "addUIImage");
    return pushObject(L, self->addUIImage(toObject<CCImage>(L, 2), toText(L, 3)), "CCTexture2D");
}

// addImageAsync(path, handler): the handler is called in a later frame
// with the texture, or with nothing when it could not be made.
int tolua_Cocos2d_CCTextureCache_addImageAsync00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTextureCache").text().function().end()) return args.raise("addImageAsync");
    CCTextureCache* self = toSelf<CCTextureCache>(L, "addImageAsync");
    self->addImageAsync(toText(L, 2), bindings::toHandler(L, 3));
    return 0;
}

BIND_CALL(CCTextureCache, removeAllTextures)
BIND_CALL(CCTextureCache, removeUnusedTextures)
BIND_CALL(CCTextureCache, dumpCachedTextureInfo)

int tolua_Cocos2d_CCTextureCache_removeTexture00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTextureCache").object("CCTexture2D").end()) return args.raise("removeTexture");
    toSelf<CCTextureCache>(L, "removeTexture")->removeTexture(toObject<CCTexture2D>(L, 2));
    return 0;
}

int tolua_Cocos2d_CCTextureCache_removeTextureForKey00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTextureCache").text().end()) return args.raise("removeTextureForKey");
    toSelf<CCTextureCache>(L, "removeTextureForKey")->removeTextureForKey(toText(L, 2));
    return 0;
}

// ---- CCGLProgram ----

int tolua_Cocos2d_CCGLProgram_initWithVertexShaderByteArray00(lua_State* L) {
    Args args(L);
    if (!args.self("CCGLProgram").text().text().end()) return args.raise("initWithVertexShaderByteArray");
    CCGLProgram* self = toSelf<CCGLProgram>(L, "initWithVertexShaderByteArray");
    return push(L, self->initWithVertexShaderByteArray(toText(L, 2), toText(L, 3)));
}

int tolua_Cocos2d_CCGLProgram_initWithVertexShaderFilename00(lua_State* L) {
    Args args(L);
    if (!args.self("CCGLProgram").text().text().end()) return args.raise("initWithVertexShaderFilename");
    CCGLProgram* self = toSelf<CCGLProgram>(L, "initWithVertexShaderFilename");
    return push(L, self->initWithVertexShaderFilename(toText(L, 2), toText(L, 3)));
}

int tolua_Cocos2d_CCGLProgram_addAttribute00(lua_State* L) {
    Args args(L);
    if (!args.self("CCGLProgram").text().number().end()) return args.raise("addAttribute");
    toSelf<CCGLProgram>(L, "addAttribute")->addAttribute(toText(L, 2), bindings::toUInt32(L, 3));
    return 0;
}

BIND_GET(CCGLProgram, "CCGLProgram", link)
BIND_CALL(CCGLProgram, use)
BIND_CALL(CCGLProgram, updateUniforms)
BIND_CALL(CCGLProgram, setUniformsForBuiltins)
BIND_GET(CCGLProgram, "const CCGLProgram", getProgram)

int tolua_Cocos2d_CCGLProgram_getUniformLocationForName00(lua_State* L) {
    Args args(L);
    if (!args.self("CCGLProgram").text().end()) return args.raise("getUniformLocationForName");
    return push(L, toSelf<CCGLProgram>(L, "getUniformLocationForName")->getUniformLocationForName(toText(L, 2)));
}

int tolua_Cocos2d_CCGLProgram_setUniformLocationWith1i00(lua_State* L) {
    Args args(L);
    if (!args.self("CCGLProgram").number().number().end()) return args.raise("setUniformLocationWith1i");
    toSelf<CCGLProgram>(L, "setUniformLocationWith1i")->setUniformLocationWith1i(toInt(L, 2), toInt(L, 3));
    return 0;
}

int tolua_Cocos2d_CCGLProgram_setUniformLocationWith1f00(lua_State* L) {
    Args args(L);
    if (!args.self("CCGLProgram").number().number().end()) return args.raise("setUniformLocationWith1f");
    toSelf<CCGLProgram>(L, "setUniformLocationWith1f")->setUniformLocationWith1f(toInt(L, 2), toFloat(L, 3));
    return 0;
}

int tolua_Cocos2d_CCGLProgram_setUniformLocationWith2f00(lua_State* L) {
    Args args(L);
    if (!args.self("CCGLProgram").number().number().number().end()) return args.raise("setUniformLocationWith2f");
    toSelf<CCGLProgram>(L, "setUniformLocationWith2f")
        ->setUniformLocationWith2f(toInt(L, 2), toFloat(L, 3), toFloat(L, 4));
    return 0;
}

int tolua_Cocos2d_CCGLProgram_setUniformLocationWith3f00(lua_State* L) {
    Args args(L);
    if (!args.self("CCGLProgram").number().number().number().number().end()) {
        return args.raise("setUniformLocationWith3f");
    }
    toSelf<CCGLProgram>(L, "setUniformLocationWith3f")
        ->setUniformLocationWith3f(toInt(L, 2), toFloat(L, 3), toFloat(L, 4), toFloat(L, 5));
    return 0;
}

int tolua_Cocos2d_CCGLProgram_setUniformLocationWith4f00(lua_State* L) {
    Args args(L);
    if (!args.self("CCGLProgram").number().number().number().number().number().end()) {
        return args.raise("setUniformLocationWith4f");
    }
    toSelf<CCGLProgram>(L, "setUniformLocationWith4f")
        ->setUniformLocationWith4f(toInt(L, 2), toFloat(L, 3), toFloat(L, 4), toFloat(L, 5), toFloat(L, 6));
    return 0;
}

// ---- CCShaderCache ----

BIND_SHARED(CCShaderCache, sharedShaderCache)

int tolua_Cocos2d_CCShaderCache_programForKey00(lua_State* L) {
    Args args(L);
    if (!args.self("CCShaderCache").text().end()) return args.raise("programForKey");
    return pushObject(L, toSelf<CCShaderCache>(L, "programForKey")->programForKey(toText(L, 2)), "CCGLProgram");
}

int tolua_Cocos2d_CCShaderCache_addProgram00(lua_State* L) {
    Args args(L);
    if (!args.self("CCShaderCache").object("CCGLProgram").text().end()) return args.raise("addProgram");
    toSelf<CCShaderCache>(L, "addProgram")->addProgram(toObject<CCGLProgram>(L, 2), toText(L, 3));
    return 0;
}

BIND_CALL(CCShaderCache, loadDefaultShaders)
BIND_CALL(CCShaderCache, reloadDefaultShaders)

}  // namespace

namespace bindings {

void openGLClasses(lua_State* L) {
    engineClass<CCImage>(L, "CCImage", "CCObject");
    tolua_beginmodule(L, "CCImage");
    static const Constant kImageConstants[] = {
        BIND_SCOPED_CONSTANT(CCImage, kFmtJpg),
        BIND_SCOPED_CONSTANT(CCImage, kFmtPng),
        BIND_SCOPED_CONSTANT(CCImage, kFmtTiff),
        BIND_SCOPED_CONSTANT(CCImage, kFmtWebp),
        BIND_SCOPED_CONSTANT(CCImage, kFmtRawData),
        BIND_SCOPED_CONSTANT(CCImage, kFmtUnKnown),
        BIND_SCOPED_CONSTANT(CCImage, kAlignCenter),
        BIND_SCOPED_CONSTANT(CCImage, kAlignTop),
        BIND_SCOPED_CONSTANT(CCImage, kAlignTopRight),
        BIND_SCOPED_CONSTANT(CCImage, kAlignRight),
        BIND_SCOPED_CONSTANT(CCImage, kAlignBottomRight),
        BIND_SCOPED_CONSTANT(CCImage, kAlignBottom),
        BIND_SCOPED_CONSTANT(CCImage, kAlignBottomLeft),
        BIND_SCOPED_CONSTANT(CCImage, kAlignLeft),
        BIND_SCOPED_CONSTANT(CCImage, kAlignTopLeft),
    };
    openConstants(L, kImageConstants);
    tolua_function(L, "new", tolua_Cocos2d_CCImage_new00);
    REG(CCImage, initWithImageFile);
    REG(CCImage, initWithImageData);
    REG(CCImage, saveToFile);
    REG(CCImage, getDataLen);
    REG(CCImage, hasAlpha);
    REG(CCImage, isPremultipliedAlpha);
    REG(CCImage, getWidth);
    REG(CCImage, getHeight);
    REG(CCImage, getBitsPerComponent);
    tolua_endmodule(L);

    engineClass<CCTexture2D>(L, "CCTexture2D", "CCObject");
    tolua_beginmodule(L, "CCTexture2D");
    REG(CCTexture2D, getContentSize);
    REG(CCTexture2D, getContentSizeInPixels);
    REG(CCTexture2D, getPixelsWide);
    REG(CCTexture2D, getPixelsHigh);
    REG(CCTexture2D, getName);
    REG(CCTexture2D, getMaxS);
    REG(CCTexture2D, getMaxT);
    REG(CCTexture2D, hasPremultipliedAlpha);
    REG(CCTexture2D, hasMipmaps);
    REG(CCTexture2D, getPixelFormat);
    REG(CCTexture2D, setAntiAliasTexParameters);
    REG(CCTexture2D, setAliasTexParameters);
    REG(CCTexture2D, generateMipmap);
    REG(CCTexture2D, stringForFormat);
    REG(CCTexture2D, setDefaultAlphaPixelFormat);
    REG(CCTexture2D, defaultAlphaPixelFormat);
    REG(CCTexture2D, PVRImagesHavePremultipliedAlpha);
    REG(CCTexture2D, bitsPerPixelForFormat);
    tolua_endmodule(L);

    engineClass<CCTextureCache>(L, "CCTextureCache", "CCObject");
    tolua_beginmodule(L, "CCTextureCache");
    REG(CCTextureCache, sharedTextureCache);
    REG(CCTextureCache, purgeSharedTextureCache);
    REG(CCTextureCache, addImage);
    REG(CCTextureCache, addImageAsync);
    REG(CCTextureCache, addPVRImage);
    REG(CCTextureCache, addUIImage);
    REG(CCTextureCache, textureForKey);
    REG(CCTextureCache, removeAllTextures);
    REG(CCTextureCache, removeUnusedTextures);
    REG(CCTextureCache, removeTexture);
    REG(CCTextureCache, removeTextureForKey);
    REG(CCTextureCache, dumpCachedTextureInfo);
    tolua_endmodule(L);

    engineClass<CCGLProgram>(L, "CCGLProgram", "CCObject");
    tolua_beginmodule(L, "CCGLProgram");
    REG(CCGLProgram, initWithVertexShaderByteArray);
    REG(CCGLProgram, initWithVertexShaderFilename);
    REG(CCGLProgram, addAttribute);
    REG(CCGLProgram, link);
    REG(CCGLProgram, use);
    REG(CCGLProgram, updateUniforms);
    REG(CCGLProgram, setUniformsForBuiltins);
    REG(CCGLProgram, getProgram);
    REG(CCGLProgram, getUniformLocationForName);
    REG(CCGLProgram, setUniformLocationWith1i);
    REG(CCGLProgram, setUniformLocationWith1f);
    REG(CCGLProgram, setUniformLocationWith2f);
    REG(CCGLProgram, setUniformLocationWith3f);
    REG(CCGLProgram, setUniformLocationWith4f);
    tolua_endmodule(L);

    engineClass<CCShaderCache>(L, "CCShaderCache", "CCObject");
    tolua_beginmodule(L, "CCShaderCache");
    REG(CCShaderCache, sharedShaderCache);
    REG(CCShaderCache, programForKey);
    REG(CCShaderCache, addProgram);
    REG(CCShaderCache, loadDefaultShaders);
    REG(CCShaderCache, reloadDefaultShaders);
    tolua_endmodule(L);
}

}  // namespace bindings
