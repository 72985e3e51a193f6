// The engine's SAX parser on any bytes: every name, attribute pair and text
// run it reports is read whole.
#include <cstdint>
#include <cstring>

#include "engine/CCSAXParser.h"
#include "fuzz_support.h"

namespace {

class Reader : public cocos2d::CCSAXDelegator {
public:
    void startElement(void*, const char* name, const char** atts) override {
        sum += std::strlen(name);
        for (int i = 0; atts && atts[i]; i += 2) {
            sum += std::strlen(atts[i]);
            if (atts[i + 1]) sum += std::strlen(atts[i + 1]);
        }
        ++depth;
    }
    void endElement(void*, const char* name) override {
        sum += std::strlen(name);
        --depth;
    }
    void textHandler(void*, const char* s, int len) override {
        if (len < 0) fuzz_support::broken("negative text length");
        sum += fuzz_support::touch(reinterpret_cast<const unsigned char*>(s), static_cast<size_t>(len));
    }
    size_t sum = 0;
    long depth = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader reader;
    cocos2d::CCSAXParser parser;
    parser.init("UTF-8");
    parser.setDelegator(&reader);
    if (parser.parse(reinterpret_cast<const char*>(data), static_cast<unsigned>(size)) && reader.depth != 0)
        fuzz_support::broken("a whole document with unbalanced elements");
    return 0;
}
