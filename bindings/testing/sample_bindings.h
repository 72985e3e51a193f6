// Test-only classes and bindings that exercise every convention of the kit.
#pragma once

#include <cstdint>
#include <string>

#include "engine/CCGeometry.h"
#include "engine/CCObject.h"
#include "engine/CCScriptHandlerRef.h"
#include "engine/lua/lua_headers.h"

namespace sample {

class SampleBase : public cocos2d::CCObject {
public:
    int base() const { return 1; }
};

class Sample : public SampleBase {
public:
    static Sample* create();
    ~Sample() override;

    int value = 0;
    std::string name;
    bool textWasNull = false;
    std::string text;
    bool flag = false;
    double opt = 0;
    cocos2d::CCSize size{1, 2};
    cocos2d::CCScriptHandlerRef handler;  // released with the object
    uint32_t colour = 0;
    float scale = 0;
};

// A class unrelated to Sample, for casts.
class Other : public cocos2d::CCObject {
public:
    static Other* create();
};

// Registers SampleBase, Sample and Other into the global table, and then
// (with indexClasses) runs the registration step that ends the stack's init.
void openSampleClasses(lua_State* L, bool indexClasses = true);

// How many Sample objects are alive.
int liveSamples();

}  // namespace sample
