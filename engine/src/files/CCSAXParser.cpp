#include "engine/CCSAXParser.h"

#include <libxml/parser.h>

#include <cstring>
#include <memory>

#include "engine/CCFileCrypto.h"

namespace cocos2d {

bool CCSAXParser::init(const char* pszEncoding) {
    (void)pszEncoding;  // libxml2 reads the encoding from the document
    return true;
}

bool CCSAXParser::parse(const char* pXMLData, unsigned int uDataLength) {
    if (!pXMLData || uDataLength == 0 || uDataLength > 0x7FFFFFFFu) {
        return false;
    }
    xmlSAXHandler handler;
    std::memset(&handler, 0, sizeof handler);
    // SAX1-style element callbacks: names with attribute pairs.
    handler.startElement = &CCSAXParser::startElement;
    handler.endElement = &CCSAXParser::endElement;
    handler.characters = &CCSAXParser::textHandler;
    return xmlSAXUserParseMemory(&handler, this, pXMLData, static_cast<int>(uDataLength)) == 0;
}

bool CCSAXParser::parse(const char* pszFile) {
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(CCFileCrypto::sharedFileCrypto()->getFileData(pszFile, "rb", &size));
    if (!data || size == 0 || size > 0x7FFFFFFFul) {
        return false;
    }
    return parse(reinterpret_cast<const char*>(data.get()), static_cast<unsigned int>(size));
}

void CCSAXParser::startElement(void* ctx, const CC_XML_CHAR* name, const CC_XML_CHAR** atts) {
    auto* parser = static_cast<CCSAXParser*>(ctx);
    if (parser->m_pDelegator) {
        parser->m_pDelegator->startElement(ctx, reinterpret_cast<const char*>(name),
                                           reinterpret_cast<const char**>(atts));
    }
}

void CCSAXParser::endElement(void* ctx, const CC_XML_CHAR* name) {
    auto* parser = static_cast<CCSAXParser*>(ctx);
    if (parser->m_pDelegator) {
        parser->m_pDelegator->endElement(ctx, reinterpret_cast<const char*>(name));
    }
}

void CCSAXParser::textHandler(void* ctx, const CC_XML_CHAR* name, int len) {
    auto* parser = static_cast<CCSAXParser*>(ctx);
    if (parser->m_pDelegator) {
        parser->m_pDelegator->textHandler(ctx, reinterpret_cast<const char*>(name), len);
    }
}

}  // namespace cocos2d
