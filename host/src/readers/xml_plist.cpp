// Property-list tables: dict, array, true, false, integer, float; any other
// element gives its text.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <lua.hpp>

#include "host/xml_file.h"

namespace {

bool named(xmlNode* node, const char* name) {
    return std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// atoi's reading (leading blanks, a sign, digits; "12abc" is 12), clamped to
// 32 bits instead of undefined when out of range.
int clampedAtoi(const std::string& text) {
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value < INT_MIN) return INT_MIN;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

}  // namespace

int CXmlFile::buildTablebyElementPlist(lua_State* L, xmlNode* root, bool convert, int) {
    if (!L || !root) return 0;
    xmlNode* top = root->children;
    while (top && top->type != XML_ELEMENT_NODE) top = top->next;
    if (!top) return newTable(L) ? 1 : 0;
    return serializeSet(L, top, !named(top, "array"), convert) ? 1 : 0;
}

// Leaves the set's table on the stack and returns true, or leaves the stack as
// it found it and returns false. A dict value without a key before it is
// skipped, as is a key inside an array or a key nothing follows. An array
// numbers its elements 1, 2, 3 ... in document order, whatever their kinds.
bool CXmlFile::serializeSet(lua_State* L, xmlNode* node, bool isDict, bool convert) {
    if (!newTable(L)) return false;
    std::optional<std::string> pendingKey;
    int index = 0;
    for (xmlNode* child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (named(child, "key")) {
            if (isDict) pendingKey = getTextValue(child, convert);
            continue;
        }
        if (isDict && !pendingKey) continue;
        if (isDict) serializeKey(L, *pendingKey);
        bool built;
        if (named(child, "dict"))
            built = serializeSet(L, child, true, convert);
        else if (named(child, "array"))
            built = serializeSet(L, child, false, convert);
        else
            built = serializeValue(L, child, convert);
        if (!built) {
            lua_pop(L, isDict ? 2 : 1);
            return false;
        }
        if (isDict) {
            lua_rawset(L, -3);
            pendingKey.reset();
        } else {
            lua_rawseti(L, -2, ++index);
        }
    }
    return true;
}

void CXmlFile::serializeKey(lua_State* L, const std::string& key) { lua_pushlstring(L, key.data(), key.size()); }

bool CXmlFile::serializeValue(lua_State* L, xmlNode* element, bool convert) {
    if (named(element, "true")) {
        lua_pushboolean(L, 1);
    } else if (named(element, "false")) {
        lua_pushboolean(L, 0);
    } else if (named(element, "integer")) {
        lua_pushinteger(L, clampedAtoi(getTextValue(element, false)));
    } else if (named(element, "float")) {
        lua_pushnumber(L, std::atof(getTextValue(element, false).c_str()));
    } else {
        const std::string text = getTextValue(element, convert);
        lua_pushlstring(L, text.data(), text.size());
    }
    return true;
}
