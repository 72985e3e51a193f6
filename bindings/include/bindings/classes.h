// The registration of each class group, called by the two units in their
// order. Each registers its classes (tolua_cclass, members, endmodule) into
// the module on top of the stack and leaves the stack as it found it.
#pragma once

#include <cstddef>

#include "engine/lua/lua_headers.h"

namespace bindings {

// Engine classes.
void openObjectClasses(lua_State* L);    // CCObject, CCString, CCArray, CCDictionary, CCInteger, CCDouble, CCBool
void openGeometryClasses(lua_State* L);  // CCPoint, CCSize, CCRect, the colours, ccBlendFunc and their makers
void openDirectorClasses(lua_State* L);  // CCScheduler, CCDirector, CCFileUtils, CCNotificationCenter
void openGLClasses(lua_State* L);        // CCTexture2D, CCTextureCache, CCGLProgram, CCShaderCache
void openNodeClasses(lua_State* L);      // CCNode, CCNodeRGBA, CCComponent, CCCamera, CCScene, the layers
void openSpriteClasses(lua_State* L);    // CCSpriteFrame(Cache), CCSprite, CCAnimation(Frame), CCAnimationCache
void openDrawingConstants(lua_State* L);  // node events, projections, pixel formats, blend factors

// The first unit's own block.
void openCCFloat(lua_State* L);
void openBaseFunctions(lua_State* L);          // TimeGet ... getUTF8CharaterByteLen, loadXML, loadPlist
void openMD5(lua_State* L);
void openCFileBase(lua_State* L);
void openDistributionSdk(lua_State* L);        // class distributionSdkI
void openCreateDistributionSdk(lua_State* L);  // createdistributionSdk
void openClearDir(lua_State* L);       // ClearDir
void openStringPacking(lua_State* L);  // compressStringData, uncompressStringData
void openOpenURL(lua_State* L);        // openURL
void openZipUtilsHelper(lua_State* L);
void openDownload(lua_State* L);
void openGameVersion(lua_State* L);    // GameVersion
void openRemoteLog(lua_State* L);      // remoteLog, enableRemoteLog; also the script host's error reports
void openCCHTTPRequest(lua_State* L);
void openTnLuaLog(lua_State* L);
void openCNetWorkSocket(lua_State* L);

// Registers number constants into the module on top of the stack.
struct Constant {
    const char* name;
    double value;
};
template <std::size_t N>
void openConstants(lua_State* L, const Constant (&constants)[N]) {
    for (const Constant& c : constants) tolua_constant(L, c.name, c.value);
}

}  // namespace bindings
