#include "files/plist_reader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/CCArray.h"
#include "engine/CCDictionary.h"
#include "engine/CCString.h"

namespace cocos2d {
namespace {

// Deeper nesting than this is refused rather than recursed into.
constexpr int kMaxDepth = 200;

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct ObjectRelease {
    void operator()(CCObject* o) const { o->release(); }
};
using Owned = std::unique_ptr<CCObject, ObjectRelease>;

bool named(const xmlNode* node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

const xmlNode* nextElement(const xmlNode* node) {
    while (node && node->type != XML_ELEMENT_NODE) {
        node = node->next;
    }
    return node;
}

std::string textOf(const xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

std::string trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) {
        return "";
    }
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// A number as the platform's number-to-text gives it: integers in plain
// decimal, reals in their shortest form.
std::string integerText(const std::string& raw) {
    const std::string t = trimmed(raw);
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(t.c_str(), &end, 10);
    if (t.empty() || *end != '\0' || errno == ERANGE) {
        return t;
    }
    return std::to_string(v);
}

std::string realText(const std::string& raw) {
    const std::string t = trimmed(raw);
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (t.empty() || *end != '\0') {
        return t;
    }
    char buffer[64];
    auto res = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, res.ptr);
}

enum class Kind { Value, Skip, Invalid };

Kind readValue(const xmlNode* node, int depth, Owned* out);

Owned readDict(const xmlNode* node, int depth, bool* ok) {
    auto* dict = new CCDictionary();
    Owned owned(dict);
    for (const xmlNode* child = nextElement(node->children); child; child = nextElement(child->next)) {
        if (!named(child, "key")) {
            *ok = false;
            return nullptr;
        }
        const std::string key = textOf(child);
        const xmlNode* valueNode = nextElement(child->next);
        if (!valueNode) {
            *ok = false;
            return nullptr;
        }
        Owned value;
        const Kind kind = readValue(valueNode, depth + 1, &value);
        if (kind == Kind::Invalid) {
            *ok = false;
            return nullptr;
        }
        if (kind == Kind::Value) {
            dict->setObject(value.get(), key);
        }
        child = valueNode;
    }
    return owned;
}

Owned readArray(const xmlNode* node, int depth, bool* ok) {
    auto* array = new CCArray();
    Owned owned(array);
    for (const xmlNode* child = nextElement(node->children); child; child = nextElement(child->next)) {
        Owned value;
        const Kind kind = readValue(child, depth + 1, &value);
        if (kind == Kind::Invalid) {
            *ok = false;
            return nullptr;
        }
        if (kind == Kind::Value) {
            array->addObject(value.get());
        }
    }
    return owned;
}

Kind readValue(const xmlNode* node, int depth, Owned* out) {
    if (depth > kMaxDepth) {
        return Kind::Invalid;
    }
    bool ok = true;
    if (named(node, "dict")) {
        *out = readDict(node, depth, &ok);
    } else if (named(node, "array")) {
        *out = readArray(node, depth, &ok);
    } else if (named(node, "string")) {
        out->reset(new CCString(textOf(node)));
    } else if (named(node, "integer")) {
        out->reset(new CCString(integerText(textOf(node))));
    } else if (named(node, "real")) {
        out->reset(new CCString(realText(textOf(node))));
    } else if (named(node, "true")) {
        out->reset(new CCString("1"));
    } else if (named(node, "false")) {
        out->reset(new CCString("0"));
    } else if (named(node, "date") || named(node, "data")) {
        return Kind::Skip;
    } else {
        return Kind::Invalid;
    }
    return ok && *out ? Kind::Value : Kind::Invalid;
}

Owned readRoot(const unsigned char* data, size_t length) {
    if (!data || length == 0 || length > 0x7FFFFFFF) {
        return nullptr;
    }
    std::unique_ptr<xmlDoc, DocFree> doc(xmlReadMemory(reinterpret_cast<const char*>(data), static_cast<int>(length),
                                                       "plist.xml", nullptr,
                                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc) {
        return nullptr;
    }
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!named(root, "plist")) {
        return nullptr;
    }
    const xmlNode* top = nextElement(root->children);
    if (!top) {
        return nullptr;
    }
    Owned value;
    if (readValue(top, 0, &value) != Kind::Value) {
        return nullptr;
    }
    return value;
}

}  // namespace

CCDictionary* plistDictionaryFromData(const unsigned char* data, size_t length) {
    Owned root = readRoot(data, length);
    if (!dynamic_cast<CCDictionary*>(root.get())) {
        return nullptr;
    }
    return static_cast<CCDictionary*>(root.release());
}

CCArray* plistArrayFromData(const unsigned char* data, size_t length) {
    Owned root = readRoot(data, length);
    if (!dynamic_cast<CCArray*>(root.get())) {
        return nullptr;
    }
    return static_cast<CCArray*>(root.release());
}

}  // namespace cocos2d
