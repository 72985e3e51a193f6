#include "bridge_testing.h"

#include "channel/bridge_state.h"
#include "host/account_platform.h"

namespace host_testing {

void resetBridge() {
    host::forgetBridge();
    host::forgetDjState();
    host::FakeAccountPlatform::shared().reset();
}

}  // namespace host_testing
