// XML element tables: {_Name = name, _Values = {...}, _Attributes = {...}}.
#include <lua.hpp>

#include "host/xml_file.h"

namespace {

bool hasElementChild(xmlNode* node) {
    for (xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) return true;
    }
    return false;
}

}  // namespace

// Each level holds a table, a key and a value at most, plus one for the call.
bool CXmlFile::newTable(lua_State* L) {
    if (!lua_checkstack(L, 4)) return false;
    lua_newtable(L);
    return true;
}

int CXmlFile::buildTablebyElement(lua_State* L, xmlNode* element, bool convert, int) {
    if (!L || !element) return 0;
    return serializeTreeNode(L, element, convert) ? 1 : 0;
}

// Leaves the element's table on the stack and returns true, or leaves the
// stack as it found it and returns false.
bool CXmlFile::serializeTreeNode(lua_State* L, xmlNode* element, bool convert) {
    if (!newTable(L)) return false;
    lua_pushliteral(L, "_Values");
    if (!newTable(L)) {
        lua_pop(L, 2);
        return false;
    }
    if (hasElementChild(element)) {
        int index = 1;
        for (xmlNode* child = element->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE) continue;
            if (!serializeTreeNode(L, child, convert)) {
                lua_pop(L, 3);
                return false;
            }
            lua_rawseti(L, -2, index++);
        }
    } else {
        serializeLeafNode(L, element, convert);
    }
    lua_rawset(L, -3);
    serializeOtherInfo(L, element);
    if (element->properties && !serializeAttributes(L, element, convert)) {
        lua_pop(L, 1);
        return false;
    }
    return true;
}

// values[1] = the element's text.
void CXmlFile::serializeLeafNode(lua_State* L, xmlNode* element, bool convert) {
    const std::string text = getTextValue(element, convert);
    lua_pushlstring(L, text.data(), text.size());
    lua_rawseti(L, -2, 1);
}

void CXmlFile::serializeOtherInfo(lua_State* L, xmlNode* element) {
    lua_pushliteral(L, "_Name");
    lua_pushstring(L, reinterpret_cast<const char*>(element->name));
    lua_rawset(L, -3);
}

bool CXmlFile::serializeAttributes(lua_State* L, xmlNode* element, bool convert) {
    lua_pushliteral(L, "_Attributes");
    if (!newTable(L)) {
        lua_pop(L, 1);
        return false;
    }
    for (xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
        lua_pushstring(L, reinterpret_cast<const char*>(attribute->name));
        const std::string value = getAttributeValue(attribute, convert);
        lua_pushlstring(L, value.data(), value.size());
        lua_rawset(L, -3);
    }
    lua_rawset(L, -3);
    return true;
}
