/*
 * Exercises CCHTTPRequest against a local http_peer::Server started once per suite, whose CA file
 * is trusted so HTTPS cases can verify it. make retains every request, so the test can read
 * results after the request has dropped its own hold. run starts a request and turns the main loop
 * with frame until the retain count falls back to 1, meaning the request has reported to the
 * Recorder delegate and let go of itself. The Recorder copies state, status and body during the
 * callback. The cases cover form and raw bodies, methods, large, chunked, compressed and
 * NUL-holding bodies, redirects, cookies, error statuses, failed connections, TLS verification and
 * cancellation before, during and after a transfer.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCScheduler.h"
#include "host/CCHTTPRequest.h"
#include "closed_port.h"
#include "http_peer.h"
#include "services.h"
#include "temp_dir.h"

using cocos2d::CCDirector;
using cocos2d::CCPoolManager;
using namespace cocos2d::extra;

namespace {

// This is the text the /gzip and /deflate cases expect after decoding: 200 copies of a 45-byte
// sentence, 9000 bytes in all.
const std::string kText = [] {
    std::string s;
    for (int i = 0; i < 200; ++i) s += "The quick brown fox jumps over the lazy dog. ";
    return s;
}();

std::string pattern(std::size_t size) {
    std::string s(size, '\0');
    // Byte i is ((i mod 65536) * 7 + 3) mod 251. For example, i = 0 gives 3, i = 36 gives 255 mod
    // 251 = 4, and i = 143 gives 1004 mod 251 = 0. That makes index 143 the first NUL in every
    // pattern of that size or more.
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>(((i % 65536) * 7 + 3) % 251);
    return s;
}

// What the delegate heard, with the results read inside the call.
struct Report {
    int finished = 0;
    int failed = 0;
    // -1 means no callback has run yet.
    int stateSeen = -1;
    int status = 0;
    std::string body;
};

class Recorder : public CCHTTPRequestDelegate {
public:
    void requestFinished(CCHTTPRequest* request) override { note(request, report.finished); }
    void requestFailed(CCHTTPRequest* request) override { note(request, report.failed); }
    Report report;

private:
    // The results are read inside the callback, while the request is still reporting, rather than
    // after the run loop.
    void note(CCHTTPRequest* request, int& counter) {
        ++counter;
        report.stateSeen = request->getState();
        report.status = request->getResponseStatusCode();
        report.body = request->getResponseString();
    }
};

// One frame of the main loop: the scheduler's turn, then the pool's drain.
void frame() {
    // Each frame advances the scheduler by one sixtieth of a second and then drains the
    // autorelease pool.
    CCDirector::sharedDirector()->getScheduler()->update(1.0f / 60);
    CCPoolManager::sharedPoolManager()->pop();
}

// Runs frames until the request (retained by the test) is held by nobody
// else, i.e. it has reported and let go of itself. A generous bound keeps a
// broken build from hanging the run.
bool runUntilReleased(CCHTTPRequest* request) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A count above 1 means something besides the test's own retain still holds the request.
    while (request->retainCount() > 1) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Three extra frames give a second, unexpected callback the chance to show up in the counters
    // the tests check.
    for (int i = 0; i < 3; ++i) frame();  // nothing more may arrive
    return true;
}

// A file in a directory of this process's own: ctest runs the cases side by side.
std::string tempFile(const char* name) {
    // The static directory is created on first use and shared by every case in this process.
    static const lumira_testing::TempDir dir;
    return dir / name;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class HttpRequest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<http_peer::Server>();
        // HTTPS requests verify against this CA file; an empty path in teardown clears it again.
        host_testing::trustHttpCAFile(server_->caFile());
    }
    static void TearDownTestSuite() {
        host_testing::trustHttpCAFile("");
        server_.reset();
    }

    // Creates a request held by the test for its whole life.
    CCHTTPRequest* make(const std::string& url, int method = kCCHTTPRequestMethodGET) {
        CCHTTPRequest* request = CCHTTPRequest::createWithUrl(&recorder_, url.c_str(), method);
        // The extra retain keeps the request alive past the pool drain and its own release; held_
        // gives it back when the fixture ends.
        request->retain();
        held_.emplace_back(request);
        return request;
    }

    // Starts it and runs frames until it is done.
    const Report& run(CCHTTPRequest* request) {
        EXPECT_TRUE(request->start());
        EXPECT_TRUE(runUntilReleased(request));
        return recorder_.report;
    }

    // The deleter calls release instead of delete, so ownership goes back through the reference
    // count.
    struct Releaser {
        void operator()(CCHTTPRequest* r) const { r->release(); }
    };
    static std::unique_ptr<http_peer::Server> server_;
    Recorder recorder_;
    std::vector<std::unique_ptr<CCHTTPRequest, Releaser>> held_;
};

std::unique_ptr<http_peer::Server> HttpRequest::server_;

TEST_F(HttpRequest, FormFieldsAreSortedEscapedAndEndInAmpersand) {
    CCHTTPRequest* request = make(server_->http("/echo"), kCCHTTPRequestMethodPOST);
    request->setPOSTData("raw=data");  // a form added later replaces it
    request->addPOSTValue("zeta", "last");
    request->addPOSTValue("a b", "x&y=z");
    request->addPOSTValue("middle", nullptr);
    request->addPOSTValue("zeta", "wins");  // the second value of a name wins
    const Report& r = run(request);
    EXPECT_EQ(r.finished, 1);
    EXPECT_EQ(r.failed, 0);
    // The echo reply puts the request's method and headers before the first blank line, and the
    // body after it.
    const std::string body = r.body.substr(r.body.find("\n\n") + 2);
    // Names come out sorted: "a b" < "middle" < "zeta". Space, & and = are escaped as %20, %26 and
    // %3D. A null value becomes empty, and every pair, the last included, ends in &.
    EXPECT_EQ(body, "a%20b=x%26y%3Dz&middle=&zeta=wins&");
    EXPECT_EQ(r.body.rfind("POST\n", 0), 0u);
}

TEST_F(HttpRequest, RawBodyHeadersCookiesAndUserAgentAreSent) {
    CCHTTPRequest* request = make(server_->http("/echo"));
    request->setPOSTData("raw=data&x");
    request->addRequestHeader("X-Lumira: yes");
    request->setCookieString("a=1; b=2");
    const Report& r = run(request);
    // The default user agent names libcurl.
    EXPECT_NE(r.body.find("User-Agent: libcurl\n"), std::string::npos) << r.body;
    EXPECT_NE(r.body.find("X-Lumira: yes\n"), std::string::npos);
    EXPECT_NE(r.body.find("Cookie: a=1; b=2\n"), std::string::npos);
    EXPECT_EQ(r.body.substr(r.body.find("\n\n") + 2), "raw=data&x");
}

TEST_F(HttpRequest, MethodsAreGetUnlessPost) {
    struct Case {
        int method;
        const char* seen;
    } cases[] = {{kCCHTTPRequestMethodGET, "GET\n"}, {kCCHTTPRequestMethodPOST, "POST\n"}, {7, "GET\n"}};
    for (const Case& c : cases) {
        // recorder_ is shared across the loop, so its report is reset for each case.
        recorder_.report = Report();
        const Report& r = run(make(server_->http("/echo"), c.method));
        EXPECT_EQ(r.body.rfind(c.seen, 0), 0u) << c.method;
    }
}

TEST_F(HttpRequest, LargeBodiesArriveWhole) {
    for (const char* path : {"/bytes?size=1000003", "/chunked?size=40000"}) {
        recorder_.report = Report();
        CCHTTPRequest* request = make(server_->http(path));
        const Report& r = run(request);
        EXPECT_EQ(r.finished, 1) << path;
        // The expected size is chosen from the path, so the pattern matches what the server was
        // asked for.
        const std::string expected = pattern(std::string(path).find("1000003") != std::string::npos ? 1000003 : 40000);
        const std::string file = tempFile("http-body");
        ASSERT_TRUE(request->writeResponseDataToFile(file.c_str()));
        EXPECT_TRUE(readFile(file) == expected) << path;
        // getResponseString stops at the first NUL, so it matches only the first 143 bytes of the
        // pattern, which has a zero byte at index 143.
        EXPECT_EQ(request->getResponseString(), std::string(expected.c_str()));
        std::remove(file.c_str());
    }
}

// A large announced length is taken at once; a decoded body outgrows the
// (compressed) length its server announced.
TEST_F(HttpRequest, BodiesFillOrOutgrowTheirAnnouncedLength) {
    std::string longText;
    // 100 copies of the 9000-byte text make 900000 bytes, far more than their gzip form announces.
    for (int i = 0; i < 100; ++i) longText += kText;
    struct Case {
        const char* path;
        int encoding;
        std::string expected;
    } cases[] = {{"/bytes?size=6000001", kCCHTTPRequestAcceptEncodingIdentity, pattern(6000001)},
                 {"/gzip?times=100", kCCHTTPRequestAcceptEncodingGzip, longText}};
    for (const Case& c : cases) {
        recorder_.report = Report();
        CCHTTPRequest* request = make(server_->http(c.path));
        request->setAcceptEncoding(c.encoding);
        const Report& r = run(request);
        EXPECT_EQ(r.finished, 1) << c.path;
        const std::string file = tempFile("http-body");
        ASSERT_TRUE(request->writeResponseDataToFile(file.c_str()));
        EXPECT_TRUE(readFile(file) == c.expected) << c.path;
        std::remove(file.c_str());
    }
}

TEST_F(HttpRequest, BodiesKeepTheirNulBytes) {
    CCHTTPRequest* request = make(server_->http("/nul"));
    run(request);
    // The string view ends at the first NUL, while the file gets all 11 bytes.
    EXPECT_EQ(request->getResponseString(), "abc");
    const std::string file = tempFile("http-nul");
    ASSERT_TRUE(request->writeResponseDataToFile(file.c_str()));
    EXPECT_EQ(readFile(file), std::string("abc\0def\0ghi", 11));
    std::remove(file.c_str());
    // Writing into a folder that does not exist reports false.
    EXPECT_FALSE(request->writeResponseDataToFile("/nonexistent-folder/body"));
}

TEST_F(HttpRequest, AcceptedEncodingsAreDecoded) {
    struct Case {
        const char* path;
        int encoding;
        const char* coding;
    } cases[] = {{"/gzip", kCCHTTPRequestAcceptEncodingGzip, "Content-Encoding: gzip"},
                 {"/deflate", kCCHTTPRequestAcceptEncodingDeflate, "Content-Encoding: deflate"},
                 {"/gzip", kCCHTTPRequestAcceptEncodingIdentity, nullptr}};
    for (const Case& c : cases) {
        recorder_.report = Report();
        CCHTTPRequest* request = make(server_->http(c.path));
        request->setAcceptEncoding(c.encoding);
        const Report& r = run(request);
        EXPECT_EQ(r.body, kText) << c.path << " " << c.encoding;
        const std::string headers = request->getResponseHeadersString();
        // With identity encoding the response is expected to carry no Content-Encoding header at
        // all, and its body is still the plain text.
        EXPECT_EQ(headers.find(c.coding ? c.coding : "Content-Encoding") != std::string::npos, c.coding != nullptr);
    }
}

TEST_F(HttpRequest, StatusHeadersRedirectsAndCookiesOfTheResponse) {
    CCHTTPRequest* redirect = make(server_->http("/redirect"));
    const Report& r = run(redirect);
    EXPECT_EQ(r.finished, 1);
    EXPECT_EQ(r.status, 302);  // redirects are not followed
    EXPECT_EQ(r.body, "moved");
    const std::string headers = redirect->getResponseHeadersString();
    // The header string starts with the status line and ends with the blank line that closes the
    // headers.
    EXPECT_EQ(headers.rfind("HTTP/1.1 302", 0), 0u);
    EXPECT_NE(headers.find("Location: /bytes?size=10\r\n"), std::string::npos);
    EXPECT_EQ(headers.substr(headers.size() - 4), "\r\n\r\n");

    CCHTTPRequest* cookies = make(server_->http("/cookie"));
    run(cookies);
    const std::string jar = cookies->getCookieString();
    // The jar uses libcurl's tab-separated cookie-file lines, where the name and value are the
    // last two fields.
    EXPECT_NE(jar.find("\tsession\tabc123\n"), std::string::npos) << jar;
    EXPECT_NE(jar.find("\tlang\ten\n"), std::string::npos) << jar;
}

TEST_F(HttpRequest, HttpErrorStatusesAreCompletedTransfers) {
    for (int code : {404, 500}) {
        recorder_.report = Report();
        const Report& r = run(make(server_->http("/status?code=" + std::to_string(code))));
        EXPECT_EQ(r.finished, 1) << code;
        EXPECT_EQ(r.failed, 0);
        // 404 and 500 are completed transfers, reported through requestFinished with their status
        // and body.
        EXPECT_EQ(r.stateSeen, kCCHTTPRequestStateCompleted);
        EXPECT_EQ(r.status, code);
        EXPECT_EQ(r.body, "status " + std::to_string(code));
    }
}

TEST_F(HttpRequest, NoConnectionAndTimeOutAreFailures) {
    lumira_testing::ClosedPort closed;
    // Nothing listens on the closed port, so the connection is refused and the request fails.
    const Report& refused = run(make("http://127.0.0.1:" + std::to_string(closed.port()) + "/"));
    EXPECT_EQ(refused.failed, 1);
    EXPECT_EQ(refused.finished, 0);
    EXPECT_EQ(refused.stateSeen, kCCHTTPRequestStateFailed);

    recorder_.report = Report();
    CCHTTPRequest* slow = make(server_->http("/withhold"));
    // A one-second timeout, which the /withhold path does not answer within, turns the request
    // into a failure.
    slow->setTimeout(1);
    const Report& timedOut = run(slow);
    EXPECT_EQ(timedOut.failed, 1);
    EXPECT_EQ(timedOut.stateSeen, kCCHTTPRequestStateFailed);
}

// A server that resets the connection while a large body is still being
// sent: the request fails; the write into the reset link does not end the
// process with SIGPIPE.
TEST_F(HttpRequest, ServerThatDropsAnUploadFailsTheRequest) {
    // 8 << 20 is an 8 MiB body, large enough that the server drops the connection while it is
    // still being sent.
    const std::string body(8 << 20, 'x');
    for (const std::string& url : {server_->http("/reject"), server_->https("/reject")}) {
        SCOPED_TRACE(url);
        recorder_.report = Report();
        CCHTTPRequest* request = make(url, kCCHTTPRequestMethodPOST);
        request->setPOSTData(body.c_str());
        const Report& r = run(request);
        EXPECT_EQ(r.failed, 1);
        EXPECT_EQ(r.finished, 0);
    }
}

TEST_F(HttpRequest, HttpsVerifiesTheServerCertificate) {
    const Report& trusted = run(make(server_->https("/bytes?size=10")));
    EXPECT_EQ(trusted.finished, 1);
    EXPECT_EQ(trusted.status, 200);

    host_testing::trustHttpCAFile("");  // the system store does not know the test CA
    recorder_.report = Report();
    const Report& untrusted = run(make(server_->https("/bytes?size=10")));
    // The CA is restored before the checks, so later cases run with it trusted again.
    host_testing::trustHttpCAFile(server_->caFile());
    EXPECT_EQ(untrusted.failed, 1);
    // Status 0 means no response was ever read.
    EXPECT_EQ(untrusted.status, 0);
}

TEST_F(HttpRequest, CancelBeforeStartIsReportedWithoutATransfer) {
    CCHTTPRequest* request = make(server_->http("/bytes?size=10"));
    request->cancel();
    EXPECT_EQ(request->getState(), kCCHTTPRequestStateCancelled);
    // After a cancel, the first start still returns true and is reported without a transfer; a
    // second start returns false.
    EXPECT_TRUE(request->start());
    EXPECT_FALSE(request->start());
    EXPECT_TRUE(runUntilReleased(request));
    EXPECT_EQ(request->getState(), kCCHTTPRequestStateCancelled);
    EXPECT_EQ(request->getResponseStatusCode(), 0);
    EXPECT_EQ(recorder_.report.finished + recorder_.report.failed, 0);  // cancel dropped the delegate
}

TEST_F(HttpRequest, CancelAfterTheEndOnlyDropsTheDelegate) {
    CCHTTPRequest* request = make(server_->http("/bytes?size=10"));
    run(request);
    EXPECT_FALSE(request->start());  // one transfer per request
    request->cancel();
    // A cancel after completion leaves the Completed state in place.
    EXPECT_EQ(request->getState(), kCCHTTPRequestStateCompleted);
}

TEST_F(HttpRequest, CancelWhileRunningEndsAfterTheWorker) {
    CCHTTPRequest* request = make(server_->http("/withhold"));
    request->setTimeout(60);
    ASSERT_TRUE(request->start());
    // One frame lets the transfer get under way before it is cancelled.
    frame();
    request->cancel();
    EXPECT_TRUE(runUntilReleased(request));  // the abort ends the worker long before the server answers
    EXPECT_EQ(request->getState(), kCCHTTPRequestStateCancelled);
    EXPECT_EQ(recorder_.report.finished + recorder_.report.failed, 0);
}

TEST_F(HttpRequest, EveryStartedRequestReportsExactlyOnce) {
    std::vector<std::unique_ptr<Recorder>> recorders;
    std::vector<CCHTTPRequest*> requests;
    const char* paths[] = {"/bytes?size=100", "/status?code=500", "/nul", "/chunked?size=70000"};
    // All 16 requests, four for each path, are started before any frame runs, and each has its own
    // recorder, so the counts show one report per request.
    for (int i = 0; i < 16; ++i) {
        recorders.push_back(std::make_unique<Recorder>());
        CCHTTPRequest* request = CCHTTPRequest::createWithUrl(
            recorders.back().get(), server_->http(paths[i % 4]).c_str(), kCCHTTPRequestMethodGET);
        request->retain();
        held_.emplace_back(request);
        ASSERT_TRUE(request->start());
        requests.push_back(request);
    }
    for (CCHTTPRequest* request : requests) ASSERT_TRUE(runUntilReleased(request));
    for (const auto& recorder : recorders) EXPECT_EQ(recorder->report.finished + recorder->report.failed, 1);
}

TEST_F(HttpRequest, AnUnstartedRequestIsFreedByThePool) {
    // The delegate is null and the method is left at its default; nothing retains the request
    // beyond the pool.
    CCHTTPRequest* request = CCHTTPRequest::createWithUrl(nullptr, server_->http("/").c_str());
    EXPECT_EQ(request->retainCount(), 1u);
    EXPECT_EQ(request->getState(), kCCHTTPRequestStateIdle);
    EXPECT_EQ(request->getRequestUrl(), server_->http("/"));
    frame();  // ASan reports a leak if the pool did not free it
}

}  // namespace
