// Lets tests start the bridge afresh within one process.
#pragma once

namespace host {
namespace detail {

void forgetBridge();
void forgetDjState();

}  // namespace detail
}  // namespace host
