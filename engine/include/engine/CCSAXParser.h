// An event-driven XML parser over libxml2: a delegator receives element
// starts (with their attributes as name/value pairs, null-terminated), ends
// and text.
#pragma once

namespace cocos2d {

typedef unsigned char CC_XML_CHAR;

class CCSAXDelegator {
public:
    virtual ~CCSAXDelegator() = default;
    virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
    virtual void endElement(void* ctx, const char* name) = 0;
    virtual void textHandler(void* ctx, const char* s, int len) = 0;
};

class CCSAXParser {
public:
    CCSAXParser() = default;
    ~CCSAXParser() = default;

    bool init(const char* pszEncoding);
    // True when the whole text parsed.
    bool parse(const char* pXMLData, unsigned int uDataLength);
    // Reads the file through the decrypting reader (plain or encrypted); false
    // when there are no bytes.
    bool parse(const char* pszFile);
    void setDelegator(CCSAXDelegator* pDelegator) { m_pDelegator = pDelegator; }

    // libxml2's callbacks; ctx is the parser.
    static void startElement(void* ctx, const CC_XML_CHAR* name, const CC_XML_CHAR** atts);
    static void endElement(void* ctx, const CC_XML_CHAR* name);
    static void textHandler(void* ctx, const CC_XML_CHAR* name, int len);

private:
    CCSAXDelegator* m_pDelegator = nullptr;
};

}  // namespace cocos2d
