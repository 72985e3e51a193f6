#include <memory>

#include "engine/CCPlatformMacros.h"
#include "engine/lua/CCLuaStack.h"

namespace cocos2d {

void CCLuaStack::setXXTEAKeyAndSign(const char* key, int keyLen, const char* sign, int signLen) {
    m_xxteaSignLength = m_xxtea.set(key, keyLen, sign, signLen) ? signLen : 0;
}

void CCLuaStack::cleanupXXTEAKeyAndSign() {
    m_xxtea.cleanup();
    m_xxteaSignLength = 0;
}

int CCLuaStack::luaLoadBuffer(lua_State* L, const char* chunk, int chunkSize, const char* chunkName) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(chunk);
    const std::size_t size = chunk && chunkSize > 0 ? static_cast<std::size_t>(chunkSize) : 0u;
    if (m_xxtea.enabled() && m_xxteaSignLength > 0 && size == static_cast<std::size_t>(m_xxteaSignLength)) {
        // The sign alone: an empty chunk, when it is the sign.
        unsigned char* plain = nullptr;
        unsigned long plainLength = 0;
        if (m_xxtea.decode(bytes, size, &plain, &plainLength) != crypto::KeyAndSign::Outcome::Plain) {
            delete[] plain;
            return luaL_loadbuffer(L, "", 0, chunkName);
        }
    }
    unsigned char* plain = nullptr;
    unsigned long plainLength = 0;
    switch (m_xxtea.decode(bytes, size, &plain, &plainLength)) {
        case crypto::KeyAndSign::Outcome::Plain:
            return luaL_loadbuffer(L, chunk ? chunk : "", size, chunkName);
        case crypto::KeyAndSign::Outcome::Decrypted: {
            std::unique_ptr<unsigned char[]> owned(plain);
            return luaL_loadbuffer(L, reinterpret_cast<const char*>(owned.get()), plainLength, chunkName);
        }
        case crypto::KeyAndSign::Outcome::Undecodable:
            break;
    }
    // A body that does not decrypt fails to load rather than defining nothing.
    CCLog("no xxtea decode from %s", chunkName ? chunkName : "");
    lua_pushfstring(L, "no xxtea decode from %s", chunkName ? chunkName : "");
    return LUA_ERRSYNTAX;
}

}  // namespace cocos2d
