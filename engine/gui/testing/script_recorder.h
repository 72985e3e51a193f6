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
#include "engine/gui/UIWidget.h"

namespace gui_testing {

struct ScriptCall {
    int handler;
    std::vector<std::string> args;
    // The name of the widget the call is about ("" for none).
    std::string who;
    // "who event/argument count", the class name added for two arguments:
    // "ok pushDown/2/Widget", "list scrolling/5".
    std::string brief() const {
        std::string s = who + " " + (args.empty() ? "" : args[0]) + "/" + std::to_string(args.size());
        if (args.size() == 2) s += "/" + className;
        return s;
    }
    std::string className;
    std::string text() const {
        std::string s;
        for (const std::string& a : args) s += (s.empty() ? "" : " ") + a;
        return s;
    }
};

class ScriptRecorder : public cocos2d::CCScriptEngineProtocol {
public:
    int executeEvent(int handler, const char* name, cocos2d::CCObject* source, const char* className) override {
        ScriptCall call{handler, {name ? name : "<null>"}, nameOf(source), className ? className : ""};
        if (source) call.args.push_back(std::string("<") + (className ? className : "CCObject") + ">");
        calls.push_back(call);
        if (onCall) onCall(calls.back());
        return 0;
    }
    int executeEventWithArgs(int handler, cocos2d::CCArray* args) override {
        ScriptCall call{handler, {}, args->count() > 1 ? nameOf(args->objectAtIndex(1)) : "", ""};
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

    static std::string nameOf(cocos2d::CCObject* object) {
        auto* widget = dynamic_cast<cocos2d::ui::Widget*>(object);
        return widget ? widget->getName() : "";
    }
    std::vector<std::string> briefs() const {
        std::vector<std::string> out;
        for (const ScriptCall& call : calls) out.push_back(call.brief());
        return out;
    }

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
