// User default files of any bytes: read, every kind of value asked for, then
// a text taken from the input written under a key that is no XML name and
// read back whole once the file is read again.
#include <cstdint>
#include <string>

#include "engine/CCFileUtils.h"
#include "engine/CCUserDefault.h"
#include "fuzz_engine.h"
#include "fuzz_support.h"

using namespace cocos2d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz_engine::FixtureFolder folder({});
    CCFileUtils::sharedFileUtils()->setWritablePath(folder.path(""));
    CCUserDefault::purgeSharedUserDefault();
    folder.write("UserDefault.xml", data, size);

    CCUserDefault* defaults = CCUserDefault::sharedUserDefault();
    for (const char* key : {"score", "item", "name", "on", ""}) {
        defaults->getBoolForKey(key, true);
        defaults->getIntegerForKey(key, 1);
        defaults->getFloatForKey(key, 1);
        defaults->getDoubleForKey(key, 1);
        defaults->getStringForKey(key, "x");
    }
    const std::string text(reinterpret_cast<const char*>(data), size < 64 ? size : 64);
    const std::string value = text.substr(0, text.find('\0'));
    defaults->setStringForKey("fuzz key <&>", value);
    if (CCUserDefault::sharedUserDefault()->isSaved()) {
        CCUserDefault::purgeSharedUserDefault();
        if (CCUserDefault::sharedUserDefault()->getStringForKey("fuzz key <&>", "missing") != value) {
            fuzz_support::broken("a stored text did not read back");
        }
    }
    CCUserDefault::purgeSharedUserDefault();
    return 0;
}
