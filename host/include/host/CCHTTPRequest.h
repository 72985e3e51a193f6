// One HTTP(S) transfer on a worker thread of its own, reported on the main
// thread to a native delegate or to a script handler.
#pragma once

#include <atomic>
#include <cstdlib>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "host/script_handler.h"
#include "host/worker_run.h"

namespace cocos2d {
namespace extra {

enum {
    kCCHTTPRequestMethodGET = 0,
    kCCHTTPRequestMethodPOST = 1,
};

enum {
    kCCHTTPRequestAcceptEncodingIdentity = 0,
    kCCHTTPRequestAcceptEncodingGzip = 1,
    kCCHTTPRequestAcceptEncodingDeflate = 2,
};

enum {
    kCCHTTPRequestStateIdle = 0,
    kCCHTTPRequestStateCleared = 1,
    kCCHTTPRequestStateInProgress = 2,
    kCCHTTPRequestStateCompleted = 3,
    kCCHTTPRequestStateCancelled = 4,
    kCCHTTPRequestStateFailed = 5,
};

enum {
    kCCHTTPRequestCURLStateIdle = 0,
    kCCHTTPRequestCURLStateBusy = 1,
    kCCHTTPRequestCURLStateClosed = 2,
};

class CCHTTPRequest;

class CCHTTPRequestDelegate {
public:
    virtual ~CCHTTPRequestDelegate() = default;
    virtual void requestFinished(CCHTTPRequest* request) = 0;
    virtual void requestFailed(CCHTTPRequest* request) = 0;
};

class CCHTTPRequest : public host::WorkerRun {
public:
    // Autoreleased, idle requests; method 1 is POST, anything else GET.
    static CCHTTPRequest* createWithUrl(CCHTTPRequestDelegate* delegate, const char* url,
                                        int method = kCCHTTPRequestMethodGET);
    static CCHTTPRequest* createWithUrlLua(int handler, const char* url, int method = kCCHTTPRequestMethodGET);

    ~CCHTTPRequest() override;

    bool initWithUrl(const char* url, int method);

    void setRequestUrl(const char* url);
    std::string getRequestUrl() const { return m_url; }

    void addRequestHeader(const char* line);
    // Sets a form field; a later value of the same name replaces the earlier.
    void addPOSTValue(const char* name, const char* value);
    // A raw body; clears the form fields (a form added later replaces it).
    void setPOSTData(const char* data);
    void setCookieString(const char* cookies);
    std::string getCookieString() const { return m_cookies; }
    void setAcceptEncoding(int encoding);
    void setTimeout(int seconds);

    // Starts the one transfer of this request. False when it was already
    // started. A request cancelled before its start runs no transfer and is
    // reported as cancelled.
    bool start();
    // Drops the delegate; an idle or running request becomes cancelled. A
    // running transfer is aborted, and reported once its worker has finished.
    void cancel();

    int getState() const { return m_requestState.load(std::memory_order_acquire); }
    int getResponseStatusCode() const { return m_responseCode; }
    std::string getResponseHeadersString() const;
    // The body up to its first NUL byte.
    std::string getResponseString() const;
    // Every byte of the body, NULs included: its first byte and its length.
    const char* getResponseData() const { return m_body ? m_body.get() : ""; }
    std::size_t getResponseDataLength() const { return m_bodyLength; }
    bool writeResponseDataToFile(const char* path);

protected:
    // Main thread, once the worker has finished: the one report, to the
    // delegate and to the script handler ({name = ..., request = ...}).
    void onMessage(int type, int value) override;

private:
    CCHTTPRequest() = default;

    void cleanup();
    // Once started, the worker owns the handle and the request's settings:
    // the setters leave them alone.
    bool started() const { return m_curlState.load(std::memory_order_acquire) != kCCHTTPRequestCURLStateIdle; }

    void onRequest();
    std::size_t onWriteData(const char* data, std::size_t n);
    std::size_t onWriteHeader(const char* data, std::size_t n);
    static std::size_t writeDataCURL(char* data, std::size_t size, std::size_t count, void* userdata);
    static std::size_t writeHeaderCURL(char* data, std::size_t size, std::size_t count, void* userdata);
    static int progressCURL(void* userdata, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow);

    std::string m_url;
    CURL* m_curl = nullptr;
    CCHTTPRequestDelegate* m_delegate = nullptr;
    host::ScriptHandler m_handler;
    std::atomic<int> m_curlState{kCCHTTPRequestCURLStateIdle};
    std::atomic<int> m_requestState{kCCHTTPRequestStateIdle};
    std::map<std::string, std::string> m_postFields;
    std::vector<std::string> m_headers;
    int m_responseCode = 0;
    std::vector<std::string> m_responseHeaders;
    // The received bytes, always followed by a NUL. The capacity grows
    // geometrically (a large body is not copied over and over).
    struct FreeDeleter {
        void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char, FreeDeleter> m_body;
    std::size_t m_bodyCapacity = 0;
    std::size_t m_bodyLength = 0;
    std::string m_cookies;
};

}  // namespace extra
}  // namespace cocos2d
