// CXmlFile: an XML document or a property list, plain or encrypted, turned
// into a Lua table. Element texts, attribute values and property-list keys
// reach the scripts in GBK; element and attribute names stay as written.
#pragma once

#include <string>
#include <vector>

#include <iconv.h>
#include <libxml/tree.h>

struct lua_State;

class CXmlFile {
public:
    CXmlFile() = default;
    ~CXmlFile();
    CXmlFile(const CXmlFile&) = delete;
    CXmlFile& operator=(const CXmlFile&) = delete;

    // Forgets any document, then reads `path` (resolved by the engine, plain or
    // encrypted) and parses it. Always true: failure shows as no root element.
    bool load(const char* path);

    // Parses `size` bytes in libxml2's recover mode. False for null data; else
    // true when a document resulted.
    bool readData(const unsigned char* data, int size, const char* encoding);

    xmlNode* getRootElement() const;

    // Push one table and return 1; push nothing and return 0 when the script
    // stack cannot grow or `element` is null.
    //   {_Name = name, _Values = {children... | text}, _Attributes = {...}}
    int buildTablebyElement(lua_State* L, xmlNode* element, bool convert, int);
    // The property-list table of the root's first element child (a root with
    // no element child gives an empty table).
    int buildTablebyElementPlist(lua_State* L, xmlNode* root, bool convert, int);

    // iconv from one encoding to another into the zero-filled `out`. Returns
    // the bytes written, or -1 when the conversion cannot be opened or stops
    // early (`out` then holds what was converted). Characters dropped under a
    // "//IGNORE" target are not a failure.
    static int code_convert(const char* from, const char* to, const char* in, unsigned long inLength, char* out,
                            unsigned long outLength);

private:
    bool newTable(lua_State* L);
    bool serializeTreeNode(lua_State* L, xmlNode* element, bool convert);
    void serializeLeafNode(lua_State* L, xmlNode* element, bool convert);
    void serializeOtherInfo(lua_State* L, xmlNode* element);
    bool serializeAttributes(lua_State* L, xmlNode* element, bool convert);
    bool serializeSet(lua_State* L, xmlNode* node, bool isDict, bool convert);
    void serializeKey(lua_State* L, const std::string& key);
    bool serializeValue(lua_State* L, xmlNode* element, bool convert);

    std::string getTextValue(xmlNode* node, bool convert);
    std::string getAttributeValue(xmlAttr* attribute, bool convert);
    std::string toGbk(const char* text, std::size_t length, std::size_t capacity);

    xmlDoc* m_doc = nullptr;
    // One UTF-8 to GBK converter per file, opened at the first text that
    // needs it; (iconv_t)-1 until then.
    iconv_t m_converter = reinterpret_cast<iconv_t>(-1);
    bool m_converterFailed = false;
    std::vector<char> m_scratch;
};
