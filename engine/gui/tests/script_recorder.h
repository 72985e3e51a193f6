// A script engine that records the calls the widgets make: each call's
// handler and arguments as text ("scrolling", "ScrollView", numbers, and
// "<ClassName>" for an object pushed under a class name).
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/CCArray.h"
#include "engine/CCFloat.h"
#include "engine/CCScriptSupport.h"
#include "engine/CCString.h"

namespace gui_testing {

struct ScriptCall {
    int handler;
    std::vector<std::string> args;
    std::string text() const {
        std::string s;
        for (const std::string& a : args) s += (s.empty() ? "" : " ") + a;
        return s;
    }
};

class ScriptRecorder : public cocos2d::CCScriptEngineProtocol {
public:
    int executeEvent(int handler, const char* name, cocos2d::CCObject* source, const char* className) override {
        ScriptCall call{handler, {name ? name : "<null>"}};
        if (source) call.args.push_back(std::string("<") + (className ? className : "CCObject") + ">");
        calls.push_back(call);
        if (onCall) onCall(calls.back());
        return 0;
    }
    int executeEventWithArgs(int handler, cocos2d::CCArray* args) override {
        ScriptCall call{handler, {}};
        for (cocos2d::CCObject* arg : args->objects()) {
            if (auto* s = dynamic_cast<cocos2d::CCString*>(arg)) {
                call.args.push_back(s->getCString());
            } else if (auto* f = dynamic_cast<cocos2d::CCFloat*>(arg)) {
                std::ostringstream out;
                out << f->getValue();
                call.args.push_back(out.str());
            } else {
                call.args.push_back("<CCObject>");
            }
        }
        calls.push_back(call);
        if (onCall) onCall(calls.back());
        return 0;
    }
    void removeScriptHandler(int handler) override { released.push_back(handler); }

    std::vector<ScriptCall> calls;
    std::vector<int> released;
    // Runs inside each call, as a script handler would.
    std::function<void(const ScriptCall&)> onCall;
};

// Installs a recorder as the process's script engine for one test.
class ScopedScriptRecorder {
public:
    ScopedScriptRecorder() : recorder(new ScriptRecorder()) {
        cocos2d::CCScriptEngineManager::sharedManager()->setScriptEngine(recorder);
    }
    ~ScopedScriptRecorder() { cocos2d::CCScriptEngineManager::sharedManager()->removeScriptEngine(); }
    ScriptRecorder* operator->() { return recorder; }
    ScriptRecorder* recorder;
};

}  // namespace gui_testing
