// A loopback port the kernel chose, bound but not listening while this
// lives: connections to it are refused and no other socket can take it.
#pragma once

namespace lumira_testing {

class ClosedPort {
public:
    // Aborts the test binary when no port can be bound.
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace lumira_testing
