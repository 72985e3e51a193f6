// What the channel bridge needs from the engine: the script engine's handler
// calls and a delayed call on the main thread.
#pragma once

#include <functional>

namespace host {
namespace detail {

void releaseScriptHandler(int handler);
void callScriptHandler(int handler, int code, const char* text);
void callAfter(float seconds, std::function<void()> call);

}  // namespace detail
}  // namespace host
