#include "host/xml_file.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include <libxml/parser.h>

#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

struct XmlFree {
    void operator()(xmlChar* p) const { xmlFree(p); }
};
using XmlText = std::unique_ptr<xmlChar, XmlFree>;

bool isAscii(const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    }
    return true;
}

// Runs `cd` over the whole input. Under "//IGNORE" (`ignoring`) glibc skips
// what the target cannot hold yet answers -1/EILSEQ, sometimes before the end
// of the input: so keep going while input remains. Returns false when the
// output is full, the input ends inside a character, or a character cannot
// be converted and is not to be ignored.
bool convertAll(iconv_t cd, bool ignoring, const char* in, std::size_t inLength, char* out, std::size_t outLength,
                std::size_t* written) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in);
    std::size_t inLeft = inLength;
    char* outPtr = out;
    std::size_t outLeft = outLength;
    bool ok = true;
    while (inLeft > 0) {
        const std::size_t before = inLeft;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno == EILSEQ && ignoring && outLeft > 0) {
            if (inLeft == before) {  // a byte the source encoding itself rejects
                ++inPtr;
                --inLeft;
            }
            continue;
        }
        ok = false;
        break;
    }
    if (ok) {
        std::size_t flushed = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        if (flushed == static_cast<std::size_t>(-1)) ok = false;
    }
    *written = static_cast<std::size_t>(outPtr - out);
    return ok;
}

}  // namespace

CXmlFile::~CXmlFile() {
    if (m_doc) xmlFreeDoc(m_doc);
    if (m_converter != kNoConverter) iconv_close(m_converter);
}

bool CXmlFile::load(const char* path) {
    if (m_doc) {
        xmlFreeDoc(m_doc);
        m_doc = nullptr;
    }
    if (!path) return true;
    const std::string fullPath = cocos2d::CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(
        cocos2d::CCFileCrypto::sharedFileCrypto()->getFileData(fullPath.c_str(), "rb", &size));
    if (data && size <= static_cast<unsigned long>(INT_MAX)) {
        readData(data.get(), static_cast<int>(size), "UTF8");
    }
    return true;
}

bool CXmlFile::readData(const unsigned char* data, int size, const char* encoding) {
    if (!data) return false;
    if (m_doc) {
        xmlFreeDoc(m_doc);
        m_doc = nullptr;
    }
    if (size < 0) size = 0;
    m_doc = xmlReadMemory(reinterpret_cast<const char*>(data), size, "noname.xml", encoding, XML_PARSE_RECOVER);
    return m_doc != nullptr;
}

xmlNode* CXmlFile::getRootElement() const { return m_doc ? xmlDocGetRootElement(m_doc) : nullptr; }

int CXmlFile::code_convert(const char* from, const char* to, const char* in, unsigned long inLength, char* out,
                           unsigned long outLength) {
    if (!from || !to || !out || (!in && inLength > 0)) return -1;
    std::memset(out, 0, outLength);
    iconv_t cd = iconv_open(to, from);
    if (cd == kNoConverter) return -1;
    std::size_t written = 0;
    const bool ignoring = std::strstr(to, "//IGNORE") != nullptr;
    const bool ok = convertAll(cd, ignoring, in, inLength, out, outLength, &written);
    iconv_close(cd);
    if (!ok || written > static_cast<std::size_t>(INT_MAX)) return -1;
    return static_cast<int>(written);
}

// The text as GBK, through a zero-filled buffer of `capacity` bytes, up to its
// first NUL. Plain ASCII reads the same in both encodings and skips iconv.
std::string CXmlFile::toGbk(const char* text, std::size_t length, std::size_t capacity) {
    if (length == 0) return std::string();
    if (isAscii(text, length)) return std::string(text, length);
    if (m_converter == kNoConverter && !m_converterFailed) {
        m_converter = iconv_open("GBK//IGNORE", "UTF-8");
        m_converterFailed = m_converter == kNoConverter;
    }
    if (m_converterFailed) return std::string();
    m_scratch.assign(capacity, '\0');
    std::size_t written = 0;
    convertAll(m_converter, true, text, length, m_scratch.data(), m_scratch.size(), &written);
    return std::string(m_scratch.data(), strnlen(m_scratch.data(), written));
}

std::string CXmlFile::getTextValue(xmlNode* node, bool convert) {
    // A lone text child is read in place; anything else goes through libxml2.
    const char* text = nullptr;
    XmlText owned;
    if (node->children && !node->children->next && node->children->type == XML_TEXT_NODE) {
        text = reinterpret_cast<const char*>(node->children->content);
    } else {
        owned.reset(xmlNodeGetContent(node));
        text = reinterpret_cast<const char*>(owned.get());
    }
    if (!text) return std::string();
    const std::size_t length = std::strlen(text);
    if (!convert) return std::string(text, length);
    return toGbk(text, length, 2 * length);
}

std::string CXmlFile::getAttributeValue(xmlAttr* attribute, bool convert) {
    // The attribute's own value (xmlGetProp would match by name alone).
    XmlText value(xmlNodeListGetString(attribute->doc, attribute->children, 1));
    if (!value) return std::string();
    const char* text = reinterpret_cast<const char*>(value.get());
    const std::size_t length = std::strlen(text);
    if (!convert) return std::string(text, length);
    return toGbk(text, length, 2 * length <= 1024 ? 1024 : 2 * length);
}
