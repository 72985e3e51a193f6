// A Lua value as one canonical line, for comparing built tables in tests:
// tables as {k=v,...} with keys sorted, strings quoted, bytes >= 0x80 as \xNN.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <lua.hpp>

inline std::string luaDump(lua_State* L, int index) {
    // A negative index is made absolute, so it keeps pointing at the same value after lua_pushnil
    // and lua_next push onto the stack.
    index = index < 0 ? lua_gettop(L) + index + 1 : index;
    switch (lua_type(L, index)) {
        case LUA_TNIL:
            return "nil";
        case LUA_TBOOLEAN:
            return lua_toboolean(L, index) ? "true" : "false";
        case LUA_TNUMBER: {
            char text[64];
            // %.14g prints whole numbers without a fraction, such as 3 as "3", while 0.5 stays
            // "0.5".
            std::snprintf(text, sizeof text, "%.14g", lua_tonumber(L, index));
            return text;
        }
        case LUA_TSTRING: {
            size_t length = 0;
            const char* s = lua_tolstring(L, index, &length);
            std::string out = "\"";
            for (size_t i = 0; i < length; ++i) {
                const unsigned char c = static_cast<unsigned char>(s[i]);
                // Control and high bytes are written as \xNN; for example, byte 0xE4 becomes \xe4,
                // which keeps the output on one line.
                if (c >= 0x80 || c < 0x20) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02x", c);
                    out += hex;
                } else {
                    out += static_cast<char>(c);
                }
            }
            return out + "\"";
        }
        case LUA_TTABLE: {
            std::vector<std::pair<std::string, std::string>> entries;
            lua_pushnil(L);
            while (lua_next(L, index)) {
                std::string key = luaDump(L, -2);
                // String keys lose their quotes, so the key "a" prints as a= and the number 1 as
                // 1=.
                if (lua_type(L, -2) == LUA_TSTRING) key = key.substr(1, key.size() - 2);
                entries.emplace_back(key, luaDump(L, -1));
                lua_pop(L, 1);
            }
            // Entries sort as strings, so the key "10" comes before "2".
            std::sort(entries.begin(), entries.end());
            std::string out = "{";
            for (size_t i = 0; i < entries.size(); ++i) {
                if (i) out += ",";
                out += entries[i].first + "=" + entries[i].second;
            }
            return out + "}";
        }
        default:
            // Functions, userdata and other types are shown only by their type name.
            return lua_typename(L, lua_type(L, index));
    }
}
