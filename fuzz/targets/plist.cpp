// Property lists from a file of any bytes, as dictionary and as array root;
// what they give is walked to its leaves.
#include <cstdint>

#include "engine/CCArray.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCDictionary.h"
#include "engine/CCFileUtils.h"
#include "engine/CCString.h"
#include "fuzz_support.h"

using namespace cocos2d;

namespace {

void walk(CCObject* object, int depth);

void walkArray(CCArray* array, int depth) {
    for (unsigned i = 0; i < array->count(); ++i) walk(array->objectAtIndex(i), depth + 1);
}

void walk(CCObject* object, int depth) {
    if (!object) fuzz_support::broken("a null element");
    if (depth > 100000) fuzz_support::broken("unbounded depth");
    if (auto* dict = dynamic_cast<CCDictionary*>(object)) {
        CCDictElement* element = nullptr;
        CCDICT_FOREACH(dict, element) {
            if (dict->objectForKey(element->getStrKey()) == nullptr) fuzz_support::broken("a key not found");
            walk(element->getObject(), depth + 1);
        }
    } else if (auto* array = dynamic_cast<CCArray*>(object)) {
        walkArray(array, depth);
    } else if (auto* text = dynamic_cast<CCString*>(object)) {
        text->intValue();
        text->length();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::MemoryFile file;
    file.write(data, size);
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    if (CCDictionary* dict = files->createCCDictionaryWithContentsOfFile(file.path())) {
        walk(dict, 0);
        dict->release();
    }
    if (CCArray* array = files->createCCArrayWithContentsOfFile(file.path())) {
        walk(array, 0);
        array->release();
    }
    CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
