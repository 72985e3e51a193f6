// What the channel bridge needs from the engine: a delayed call on the main
// thread.
#pragma once

#include <functional>

namespace host {

void callAfter(float seconds, std::function<void()> call);

}  // namespace host
