// The trust settings every link reads, and what a session refuses before it
// reaches the network. Certificate and host checks against real servers are
// the server link's and WebSocket's tests.
#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"
#include "transport/tls_session.h"

namespace {

class TrustSettings : public ::testing::Test {
protected:
    void TearDown() override { transport::setTrustedCAFile(""); }
};

TEST_F(TrustSettings, TheCAFileReachesEveryLinksOptionsWithCheckingOn) {
    EXPECT_EQ("", transport::trustSettings().caFile);
    EXPECT_TRUE(transport::trustSettings().verify);
    transport::setTrustedCAFile("/some/ca.pem");
    EXPECT_EQ("/some/ca.pem", transport::trustedCAFile());
    EXPECT_EQ("/some/ca.pem", transport::trustSettings().caFile);
    EXPECT_TRUE(transport::trustSettings().verify);
}

TEST_F(TrustSettings, AMissingCAFileRefusesTheSession) {
    lumira_testing::TempDir dir;
    transport::setTrustedCAFile(dir / "missing.pem");
    std::string err;
    EXPECT_EQ(nullptr, transport::TlsSession::create("localhost", transport::trustSettings(), err));
    EXPECT_NE(std::string::npos, err.find("CA file")) << err;
}

// A session for a host name and one for an address both start with a
// handshake record; nothing is sent before the start.
TEST_F(TrustSettings, ASessionStartsWithAHandshakeRecord) {
    for (const char* host : {"localhost", "127.0.0.1", "::1"}) {
        std::string err;
        auto session = transport::TlsSession::create(host, transport::trustSettings(), err);
        ASSERT_NE(nullptr, session) << host << ": " << err;
        EXPECT_FALSE(session->established());
        std::string net;
        EXPECT_EQ(transport::TlsSession::Status::Ok, session->start(net));
        ASSERT_GT(net.size(), 5u);
        EXPECT_EQ(0x16, static_cast<unsigned char>(net[0])) << host;  // handshake
        std::string plain, more;
        EXPECT_EQ(transport::TlsSession::Status::Error, session->send("x", 1, more)) << host;
    }
}

}  // namespace
