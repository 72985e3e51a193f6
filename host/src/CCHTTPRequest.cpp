#include "host/CCHTTPRequest.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "engine/CCDirector.h"
#include "engine/CCScheduler.h"
#include "engine/CCScriptSupport.h"
#include "http_form.h"

namespace cocos2d {
namespace extra {

namespace {

CCScheduler* scheduler() {
    return CCDirector::sharedDirector()->getScheduler();
}

constexpr std::size_t kBodyStep = 32768;

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

CCHTTPRequest* CCHTTPRequest::createWithUrl(CCHTTPRequestDelegate* delegate, const char* url, int method) {
    CCHTTPRequest* request = new CCHTTPRequest();
    request->initWithUrl(url, method);
    request->m_delegate = delegate;
    request->autorelease();
    return request;
}

CCHTTPRequest* CCHTTPRequest::createWithUrlLua(int handler, const char* url, int method) {
    CCHTTPRequest* request = new CCHTTPRequest();
    request->initWithUrl(url, method);
    request->m_nScriptHandler = handler;
    request->autorelease();
    return request;
}

CCHTTPRequest::~CCHTTPRequest() {
    // Only reachable once the worker has ended (start retains until then);
    // joining here keeps a misused request from tearing down a running thread.
    if (m_thread.joinable()) m_thread.join();
    cleanup();
    if (m_nScriptHandler) {
        if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine())
            engine->removeScriptHandler(m_nScriptHandler);
        m_nScriptHandler = 0;
    }
}

bool CCHTTPRequest::initWithUrl(const char* url, int method) {
    host_http::initCurlOnce();
    if (started()) return true;
    if (m_curl) curl_easy_cleanup(m_curl);  // initialised again: a fresh handle
    m_url = url ? url : "";
    m_curl = curl_easy_init();
    if (!m_curl) return true;  // the transfer will fail
    host_http::setDefaults(m_curl, m_url.c_str());
    if (method == kCCHTTPRequestMethodPOST) {
        curl_easy_setopt(m_curl, CURLOPT_POST, 1L);
        curl_easy_setopt(m_curl, CURLOPT_COPYPOSTFIELDS, "");
    }
    return true;
}

void CCHTTPRequest::setRequestUrl(const char* url) {
    if (started()) return;
    m_url = url ? url : "";
    if (m_curl) curl_easy_setopt(m_curl, CURLOPT_URL, m_url.c_str());
}

void CCHTTPRequest::addRequestHeader(const char* line) {
    if (started()) return;
    if (line) m_headers.emplace_back(line);
}

void CCHTTPRequest::addPOSTValue(const char* name, const char* value) {
    if (started()) return;
    m_postFields[name ? name : ""] = value ? value : "";
}

void CCHTTPRequest::setPOSTData(const char* data) {
    if (started()) return;
    m_postFields.clear();
    if (!m_curl) return;
    curl_easy_setopt(m_curl, CURLOPT_POST, 1L);
    curl_easy_setopt(m_curl, CURLOPT_COPYPOSTFIELDS, data ? data : "");
}

void CCHTTPRequest::setCookieString(const char* cookies) {
    if (started()) return;
    if (m_curl) curl_easy_setopt(m_curl, CURLOPT_COOKIE, cookies ? cookies : "");
}

void CCHTTPRequest::setAcceptEncoding(int encoding) {
    if (started()) return;
    if (!m_curl) return;
    const char* name = encoding == kCCHTTPRequestAcceptEncodingDeflate ? "deflate"
                       : encoding == kCCHTTPRequestAcceptEncodingGzip  ? "gzip"
                                                                       : "identity";
    curl_easy_setopt(m_curl, CURLOPT_ACCEPT_ENCODING, name);
}

void CCHTTPRequest::setTimeout(int seconds) {
    if (started()) return;
    if (!m_curl) return;
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(seconds));
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT, static_cast<long>(seconds));
}

bool CCHTTPRequest::start() {
    if (m_curlState.load(std::memory_order_acquire) != kCCHTTPRequestCURLStateIdle) return false;
    int state = m_requestState.load(std::memory_order_acquire);
    if (state == kCCHTTPRequestStateCancelled) {
        // Cancelled before its start: no transfer, but the usual single report.
        retain();
        m_curlState.store(kCCHTTPRequestCURLStateClosed, std::memory_order_release);
        scheduler()->scheduleUpdateForTarget(this, 0, false);
        return true;
    }
    if (state != kCCHTTPRequestStateIdle) return false;

    m_curlState.store(kCCHTTPRequestCURLStateBusy, std::memory_order_release);
    m_requestState.store(kCCHTTPRequestStateInProgress, std::memory_order_release);
    retain();  // until the worker has finished
    if (m_curl) {
        curl_easy_setopt(m_curl, CURLOPT_HTTP_CONTENT_DECODING, 1L);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, writeDataCURL);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, writeHeaderCURL);
        curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, progressCURL);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(m_curl, CURLOPT_COOKIEFILE, "");
    }
    try {
        m_thread = std::thread(requestCURL, this);
    } catch (const std::system_error&) {
        // No thread to run it: the transfer fails, reported at the next frame.
        m_requestState.store(kCCHTTPRequestStateFailed, std::memory_order_release);
        m_curlState.store(kCCHTTPRequestCURLStateClosed, std::memory_order_release);
    }
    scheduler()->scheduleUpdateForTarget(this, 0, false);
    return true;
}

void CCHTTPRequest::cancel() {
    m_delegate = nullptr;
    int expected = kCCHTTPRequestStateIdle;
    if (m_requestState.compare_exchange_strong(expected, kCCHTTPRequestStateCancelled, std::memory_order_acq_rel))
        return;
    expected = kCCHTTPRequestStateInProgress;
    m_requestState.compare_exchange_strong(expected, kCCHTTPRequestStateCancelled, std::memory_order_acq_rel);
}

std::string CCHTTPRequest::getResponseHeadersString() const {
    std::string all;
    for (const std::string& line : m_responseHeaders) all += line;
    return all;
}

std::string CCHTTPRequest::getResponseString() const {
    return m_body ? std::string(m_body.get()) : std::string();
}

bool CCHTTPRequest::writeResponseDataToFile(const char* path) {
    if (!path) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "wb+"), std::fclose);
    if (!file) return false;
    if (m_bodyLength && std::fwrite(m_body.get(), 1, m_bodyLength, file.get()) != m_bodyLength) return false;
    return std::fclose(file.release()) == 0;
}

void CCHTTPRequest::update(float) {
    // Nothing is reported while the worker still owns the results, even
    // after a cancel: the script may read them in its handler.
    if (m_requestState.load(std::memory_order_acquire) == kCCHTTPRequestStateInProgress ||
        m_curlState.load(std::memory_order_acquire) == kCCHTTPRequestCURLStateBusy)
        return;

    scheduler()->unscheduleAllForTarget(this);
    if (m_curlState.load(std::memory_order_acquire) != kCCHTTPRequestCURLStateIdle)
        scheduler()->scheduleSelector(schedule_selector(CCHTTPRequest::checkCURLState), this, 0, false);

    const int state = getState();
    if (m_delegate) {
        if (state == kCCHTTPRequestStateCompleted)
            m_delegate->requestFinished(this);
        else
            m_delegate->requestFailed(this);
    }
    if (m_nScriptHandler) {
        const char* name = state == kCCHTTPRequestStateCompleted   ? "completed"
                           : state == kCCHTTPRequestStateCancelled ? "cancelled"
                           : state == kCCHTTPRequestStateFailed    ? "failed"
                                                                   : "unknown";
        reportToScript(name);
    }
}

void CCHTTPRequest::checkCURLState(float) {
    if (m_curlState.load(std::memory_order_acquire) == kCCHTTPRequestCURLStateBusy) return;
    scheduler()->unscheduleAllForTarget(this);
    if (m_thread.joinable()) m_thread.join();  // it has finished: returns at once
    release();  // the retain of start; may destroy this request
}

void CCHTTPRequest::cleanup() {
    m_requestState.store(kCCHTTPRequestStateCleared, std::memory_order_release);
    m_body.reset();
    m_bodyCapacity = 0;
    m_bodyLength = 0;
    if (m_curl) {
        curl_easy_cleanup(m_curl);
        m_curl = nullptr;
    }
}

void* CCHTTPRequest::requestCURL(void* userdata) {
    static_cast<CCHTTPRequest*>(userdata)->onRequest();
    return nullptr;
}

void CCHTTPRequest::onRequest() {
    CURLcode code = CURLE_FAILED_INIT;
    if (m_curl) {
        std::string form;
        if (!m_postFields.empty()) {
            form = host_http::formBody(m_curl, m_postFields);
            curl_easy_setopt(m_curl, CURLOPT_POST, 1L);
            curl_easy_setopt(m_curl, CURLOPT_COPYPOSTFIELDS, form.c_str());
        }
        std::unique_ptr<curl_slist, SlistDeleter> headers;
        for (const std::string& line : m_headers) {
            curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
            if (!grown) break;
            headers.release();
            headers.reset(grown);
        }
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, headers.get());

        code = curl_easy_perform(m_curl);

        long status = 0;
        curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
        m_responseCode = static_cast<int>(status);

        curl_slist* cookies = nullptr;
        if (curl_easy_getinfo(m_curl, CURLINFO_COOKIELIST, &cookies) == CURLE_OK && cookies) {
            m_cookies.clear();
            for (curl_slist* c = cookies; c; c = c->next) {
                m_cookies += c->data;
                m_cookies += '\n';
            }
            curl_slist_free_all(cookies);
        }
        curl_easy_cleanup(m_curl);
        m_curl = nullptr;
    }
    // A cancel that came first stays: the request is reported as cancelled.
    int expected = kCCHTTPRequestStateInProgress;
    m_requestState.compare_exchange_strong(
        expected, code == CURLE_OK ? kCCHTTPRequestStateCompleted : kCCHTTPRequestStateFailed,
        std::memory_order_acq_rel);
    m_curlState.store(kCCHTTPRequestCURLStateClosed, std::memory_order_release);
}

std::size_t CCHTTPRequest::onWriteData(const char* data, std::size_t n) {
    const std::size_t needed = m_bodyLength + n + 1;
    if (needed > m_bodyCapacity) {
        std::size_t capacity = m_bodyCapacity ? m_bodyCapacity : kBodyStep;
        while (capacity < needed) capacity *= 2;
        char* grown = static_cast<char*>(std::realloc(m_body.get(), capacity));
        if (!grown) return 0;  // libcurl ends the transfer with a write error
        m_body.release();
        m_body.reset(grown);
        m_bodyCapacity = capacity;
    }
    std::memcpy(m_body.get() + m_bodyLength, data, n);
    m_bodyLength += n;
    m_body.get()[m_bodyLength] = '\0';
    return n;
}

std::size_t CCHTTPRequest::onWriteHeader(const char* data, std::size_t n) {
    m_responseHeaders.emplace_back(data, n);
    return n;
}

std::size_t CCHTTPRequest::writeDataCURL(char* data, std::size_t size, std::size_t count, void* userdata) {
    return static_cast<CCHTTPRequest*>(userdata)->onWriteData(data, size * count);
}

std::size_t CCHTTPRequest::writeHeaderCURL(char* data, std::size_t size, std::size_t count, void* userdata) {
    return static_cast<CCHTTPRequest*>(userdata)->onWriteHeader(data, size * count);
}

int CCHTTPRequest::progressCURL(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* request = static_cast<const CCHTTPRequest*>(userdata);
    return request->m_requestState.load(std::memory_order_acquire) == kCCHTTPRequestStateCancelled ? 1 : 0;
}

}  // namespace extra
}  // namespace cocos2d
