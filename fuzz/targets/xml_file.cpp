// CXmlFile on any bytes: the document read in recover mode and turned into
// both kinds of script table, with and without the GBK conversion.
#include <cstdint>

#include "engine/lua/lua_headers.h"
#include "fuzz_support.h"
#include "host/xml_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static lua_State* L = luaL_newstate();
    if (size > 0x7FFFFFFF) return 0;
    CXmlFile file;
    file.readData(data, static_cast<int>(size), "UTF8");
    if (xmlNode* root = file.getRootElement()) {
        for (bool convert : {true, false}) {
            const int top = lua_gettop(L);
            if (file.buildTablebyElement(L, root, convert, 0) != lua_gettop(L) - top)
                fuzz_support::broken("element table count");
            lua_settop(L, top);
            if (file.buildTablebyElementPlist(L, root, convert, 0) != lua_gettop(L) - top)
                fuzz_support::broken("plist table count");
            lua_settop(L, top);
        }
    }
    lua_gc(L, LUA_GCSTEP, 0);
    return 0;
}
