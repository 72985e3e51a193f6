#include "bridge_testing.h"

#include "channel/bridge_state.h"
#include "host/account_platform.h"

namespace host_testing {

void resetBridge() {
    host::detail::forgetBridge();
    host::detail::forgetDjState();
    host::FakeAccountPlatform::shared().reset();
}

}  // namespace host_testing
