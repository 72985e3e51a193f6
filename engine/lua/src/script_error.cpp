#include "engine/lua/script_error.h"

#include <cstdio>
#include <string>

#include "engine/CCPlatformMacros.h"

namespace cocos2d {

namespace {

// The two entries the layers above install at launch.
RemoteLogFunction s_remoteLog = nullptr;
ScriptLogFunction s_scriptLog = nullptr;
unsigned int s_reports = 0;

template <typename Arg>
void report(const char* format, Arg arg) {
    const int n = std::snprintf(nullptr, 0, format, arg);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0u, '\0');
    if (n > 0) std::snprintf(text.data(), text.size() + 1, format, arg);
    ++s_reports;
    // The process log writes the console too: one line there, not two.
    if (s_scriptLog) {
        s_scriptLog(text.c_str());
    } else {
        CCLog("%s", text.c_str());
    }
    if (s_remoteLog) s_remoteLog(format, arg);
}

}  // namespace

void setRemoteLogFunction(RemoteLogFunction fn) { s_remoteLog = fn; }
void setScriptLogFunction(ScriptLogFunction fn) { s_scriptLog = fn; }

unsigned int scriptErrorCount() { return s_reports; }
void countScriptError() { ++s_reports; }

void reportScriptError(const char* format, const char* arg) { report(format, arg ? arg : "(null)"); }
void reportScriptError(const char* format, int arg) { report(format, arg); }

}  // namespace cocos2d
