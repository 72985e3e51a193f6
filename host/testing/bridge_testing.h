// Test-only: the channel bridge's process-wide state, started afresh.
#pragma once

namespace host_testing {

// Forgets the one bridge, the platform delegate, the remembered member id and
// the login debounce, and resets the fake platform.
void resetBridge();

}  // namespace host_testing
