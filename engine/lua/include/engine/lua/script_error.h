// Where the script host's error paths report. Every report is written to the
// console and to the process log, and then handed to the remote error log,
// which decides by its own state whether to post it.
#pragma once

namespace cocos2d {

// The remote error log's printf-style entry. Until one is installed, reports
// stop after the console and the log.
using RemoteLogFunction = void (*)(const char* format, ...);
void setRemoteLogFunction(RemoteLogFunction fn);

// The process log's entry for a finished line of text, which writes it to
// the console as well as the log; until one is installed, the console alone.
using ScriptLogFunction = void (*)(const char* text);
void setScriptLogFunction(ScriptLogFunction fn);

// Reports one script error: `format` takes exactly one argument.
void reportScriptError(const char* format, const char* arg);
void reportScriptError(const char* format, int arg);

// How many script errors have been raised to the host since the process
// started: those reported here and those a script's own __G__TRACKBACK__
// reported, which the stack counts with countScriptError.
unsigned int scriptErrorCount();
void countScriptError();

}  // namespace cocos2d
