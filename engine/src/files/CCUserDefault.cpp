#include "engine/CCUserDefault.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/CCFileUtils.h"
#include "engine/CCPlatformMacros.h"

namespace cocos2d {
namespace {

CCUserDefault* s_sharedUserDefault = nullptr;
std::string s_filePath;

constexpr const char* kRoot = "userDefaultRoot";
// An entry whose key is not an XML name: <item key="...">.
constexpr const char* kItem = "item";
// A file larger than this is not a settings file.
constexpr off_t kMaxFileSize = 64 << 20;

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct XmlFree {
    void operator()(xmlChar* p) const { xmlFree(p); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;
using XmlText = std::unique_ptr<xmlChar, XmlFree>;

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
const char* C(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

// The next code point of UTF-8 text at i, or -1 for an invalid sequence.
long nextCodePoint(const std::string& s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
    long cp = 0;
    long min = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        return -1;
    }
    if (i + extra >= s.size()) {
        return -1;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            return -1;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return cp < min || cp > 0x10FFFF ? -1 : cp;
}

// True when XML 1.0 carries the text as it is, line ends included.
bool xmlSafe(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const long cp = nextCodePoint(s, i);
        const bool ok = cp == 0x9 || cp == 0xA || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
                        (cp >= 0x10000 && cp <= 0x10FFFF);
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool nameStart(unsigned char c) { return std::isalpha(c) || c == '_'; }
bool nameChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; }

// An ASCII XML name that is not reserved ("xml..."), usable as an element.
bool elementName(const std::string& key) {
    if (key.empty() || !nameStart(static_cast<unsigned char>(key[0])) || key == kItem ||
        strncasecmp(key.c_str(), "xml", 3) == 0) {
        return false;
    }
    for (char c : key) {
        if (!nameChar(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

std::string toHex(const std::string& s) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool fromHex(const std::string& s, std::string& out) {
    if (s.size() % 2 != 0) {
        return false;
    }
    out.clear();
    for (size_t i = 0; i < s.size(); i += 2) {
        char pair[3] = {s[i], s[i + 1], 0};
        char* end = nullptr;
        const long v = std::strtol(pair, &end, 16);
        if (end != pair + 2) {
            return false;
        }
        out += static_cast<char>(v);
    }
    return true;
}

std::string attribute(const xmlNode* node, const char* name) {
    XmlText value(xmlGetProp(node, X(name)));
    return value ? C(value.get()) : "";
}

// A text stored plain, or in hex when XML cannot carry it.
void putText(xmlNode* node, const char* attr, const char* hexAttr, const std::string& text) {
    if (xmlSafe(text)) {
        if (attr) {
            xmlNewProp(node, X(attr), X(text.c_str()));
        } else {
            xmlNodeAddContentLen(node, X(text.data()), static_cast<int>(text.size()));
        }
        return;
    }
    xmlNewProp(node, X(hexAttr), X("hex"));
    const std::string hex = toHex(text);
    if (attr) {
        xmlNewProp(node, X(attr), X(hex.c_str()));
    } else {
        xmlNodeAddContentLen(node, X(hex.data()), static_cast<int>(hex.size()));
    }
}

bool getText(const xmlNode* node, const std::string& raw, const char* hexAttr, std::string& out) {
    if (attribute(node, hexAttr) == "hex") {
        return fromHex(raw, out);
    }
    out = raw;
    return true;
}

bool writeAll(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Replaces the file at path with data, or leaves it as it was: the data goes
// to a temporary file beside it, is synced, then renamed over it, and the
// directory is synced so the rename itself survives a crash.
bool replaceFile(const std::string& path, const unsigned char* data, size_t size) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    const size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool readFile(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxFileSize;
    if (ok) {
        out.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (ok && got < out.size()) {
            const ssize_t n = ::read(fd, &out[got], out.size() - got);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            ok = n > 0;
            got += n > 0 ? static_cast<size_t>(n) : 0;
        }
    }
    ::close(fd);
    return ok;
}

std::string formatNumber(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

CCUserDefault::CCUserDefault() = default;
CCUserDefault::~CCUserDefault() = default;

CCUserDefault* CCUserDefault::sharedUserDefault() {
    if (!s_sharedUserDefault) {
        s_filePath.clear();
        s_sharedUserDefault = new CCUserDefault();
        s_sharedUserDefault->load();
        if (!isXMLFileExist()) {
            s_sharedUserDefault->m_bDirty = !s_sharedUserDefault->save();
        }
    }
    return s_sharedUserDefault;
}

void CCUserDefault::purgeSharedUserDefault() {
    CC_SAFE_DELETE(s_sharedUserDefault);
    s_filePath.clear();
}

const std::string& CCUserDefault::getXMLFilePath() {
    if (s_filePath.empty()) {
        s_filePath = CCFileUtils::sharedFileUtils()->getWritablePath() + "UserDefault.xml";
    }
    return s_filePath;
}

bool CCUserDefault::isXMLFileExist() {
    struct stat st {};
    return ::stat(getXMLFilePath().c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A file that is there but cannot be read gives no values to this run; the
// first write replaces it.
void CCUserDefault::load() {
    std::string data;
    if (!isXMLFileExist()) {
        return;
    }
    if (!readFile(getXMLFilePath(), data)) {
        CCLog("CCUserDefault: cannot read %s", getXMLFilePath().c_str());
        return;
    }
    Doc doc(xmlReadMemory(data.data(), static_cast<int>(data.size()), nullptr, "UTF-8",
                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root || std::strcmp(C(root->name), kRoot) != 0) {
        CCLog("CCUserDefault: %s is not a settings file", getXMLFilePath().c_str());
        return;
    }
    for (const xmlNode* node = root->children; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) {
            continue;
        }
        XmlText content(xmlNodeGetContent(node));
        const std::string raw = content ? C(content.get()) : "";
        std::string key = C(node->name);
        if (key == kItem && xmlHasProp(node, X("key"))) {
            if (!getText(node, attribute(node, "key"), "keyEncoding", key)) {
                continue;
            }
        }
        std::string value;
        if (!key.empty() && getText(node, raw, "encoding", value)) {
            m_values[key] = value;
        }
    }
}

bool CCUserDefault::save() {
    Doc doc(xmlNewDoc(X("1.0")));
    xmlNode* root = xmlNewNode(nullptr, X(kRoot));
    xmlDocSetRootElement(doc.get(), root);
    for (const auto& [key, value] : m_values) {
        xmlNode* node = xmlNewChild(root, nullptr, X(elementName(key) ? key.c_str() : kItem), nullptr);
        if (!elementName(key)) {
            putText(node, "key", "keyEncoding", key);
        }
        putText(node, nullptr, "encoding", value);
    }
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc.get(), &text, &size, "UTF-8", 1);
    XmlText owned(text);
    const bool ok = text && size > 0 && replaceFile(getXMLFilePath(), text, static_cast<size_t>(size));
    if (!ok) {
        CCLog("CCUserDefault: cannot write %s (%s); the file keeps its last values", getXMLFilePath().c_str(),
              std::strerror(errno));
    }
    return ok;
}

const std::string* CCUserDefault::find(const char* pKey) const {
    if (!pKey) {
        return nullptr;
    }
    auto it = m_values.find(pKey);
    return it == m_values.end() ? nullptr : &it->second;
}

void CCUserDefault::set(const char* pKey, std::string value) {
    if (!pKey || !*pKey) {
        return;
    }
    auto it = m_values.find(pKey);
    if (it != m_values.end() && it->second == value && !m_bDirty) {
        return;  // the file holds it already
    }
    m_values[pKey] = std::move(value);
    m_bDirty = !save();
}

void CCUserDefault::flush() {
    if (m_bDirty) {
        m_bDirty = !save();
    }
}

bool CCUserDefault::getBoolForKey(const char* pKey) { return getBoolForKey(pKey, false); }
bool CCUserDefault::getBoolForKey(const char* pKey, bool defaultValue) {
    const std::string* v = find(pKey);
    return v ? *v == "true" : defaultValue;
}

int CCUserDefault::getIntegerForKey(const char* pKey) { return getIntegerForKey(pKey, 0); }
int CCUserDefault::getIntegerForKey(const char* pKey, int defaultValue) {
    const std::string* v = find(pKey);
    if (!v) {
        return defaultValue;
    }
    const long long n = std::strtoll(v->c_str(), nullptr, 10);
    return n > INT32_MAX ? INT32_MAX : n < INT32_MIN ? INT32_MIN : static_cast<int>(n);
}

float CCUserDefault::getFloatForKey(const char* pKey) { return getFloatForKey(pKey, 0.0f); }
float CCUserDefault::getFloatForKey(const char* pKey, float defaultValue) {
    const std::string* v = find(pKey);
    return v ? std::strtof(v->c_str(), nullptr) : defaultValue;
}

double CCUserDefault::getDoubleForKey(const char* pKey) { return getDoubleForKey(pKey, 0.0); }
double CCUserDefault::getDoubleForKey(const char* pKey, double defaultValue) {
    const std::string* v = find(pKey);
    return v ? std::strtod(v->c_str(), nullptr) : defaultValue;
}

std::string CCUserDefault::getStringForKey(const char* pKey) { return getStringForKey(pKey, ""); }
std::string CCUserDefault::getStringForKey(const char* pKey, const std::string& defaultValue) {
    const std::string* v = find(pKey);
    return v ? *v : defaultValue;
}

void CCUserDefault::setBoolForKey(const char* pKey, bool value) { set(pKey, value ? "true" : "false"); }
void CCUserDefault::setIntegerForKey(const char* pKey, int value) { set(pKey, std::to_string(value)); }
// Enough digits that the value reads back exactly.
void CCUserDefault::setFloatForKey(const char* pKey, float value) { set(pKey, formatNumber("%.9g", value)); }
void CCUserDefault::setDoubleForKey(const char* pKey, double value) { set(pKey, formatNumber("%.17g", value)); }
void CCUserDefault::setStringForKey(const char* pKey, const std::string& value) { set(pKey, value); }

}  // namespace cocos2d
