// Lets tests start the bridge afresh within one process.
#pragma once

namespace host {

void forgetBridge();
void forgetDjState();

}  // namespace host
