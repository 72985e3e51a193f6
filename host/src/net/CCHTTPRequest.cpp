/*
 * Performs one HTTP transfer through a libcurl easy handle, configured by setters that are ignored
 * once the request has started. start installs the callbacks and runs onRequest on a worker.
 * onRequest builds the form body and header list, performs the transfer, collects the status and
 * cookies, frees the handle and settles the final state. During the transfer, onWriteData collects
 * the body into one growing NUL-terminated buffer and onWriteHeader keeps each header line. cancel
 * flips m_requestState, which progressCURL polls to abort. Every start ends in one post, after
 * which onMessage tells the delegate and the script handler the outcome.
 */
#include "host/CCHTTPRequest.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <sys/mman.h>

#include "net/http_form.h"

namespace cocos2d {
namespace extra {

namespace {

// Capacity used when no length is announced; it doubles as the body grows, e.g. 32768, 65536,
// 131072.
constexpr std::size_t kBodyStep = 32768;

// libcurl's largest receive buffer: fewer reads and callbacks per megabyte.
constexpr long kReceiveBuffer = 512 * 1024;

// A Content-Length is only a hint: the first reservation never exceeds this,
// and a body that outgrows it grows geometrically like one without a length.
constexpr curl_off_t kReserveLimit = curl_off_t{256} << 20;

// Both rounding helpers mask with step - 1, so this step and kBodyStep's use depend on them being
// powers of two.
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

std::uintptr_t roundDown(std::uintptr_t value, std::uintptr_t step) { return value & ~(step - 1); }

std::uintptr_t roundUp(std::uintptr_t value, std::uintptr_t step) { return roundDown(value + step - 1, step); }

// A large body is faulted in 2 MiB pages rather than 4 KiB ones: on a fast
// link the page faults of fresh memory cost more than copying the bytes.
// Only a hint; where it is not honoured the buffer works as before.
void adviseHugePages(char* data, std::size_t capacity) {
    const auto at = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = roundUp(at, kHugePage);
    const std::uintptr_t last = roundDown(at + capacity, kHugePage);
    // Only whole 2 MiB pages inside the buffer are advised. For example, a buffer at 0x1000 of 5
    // MiB gives first = 2 MiB and last = 4 MiB, so one huge page is advised; a buffer holding no
    // full aligned page gets no call.
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// The capacity for the first piece of a body: the announced length when the
// server sent one (so a large body is allocated once), within the limit.
std::size_t firstCapacity(CURL* curl) {
    std::size_t capacity = kBodyStep;
    curl_off_t announced = -1;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced > 0)
        capacity = std::max(capacity, static_cast<std::size_t>(std::min(announced, kReserveLimit)) + 1);
    return capacity;
}

struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

// The request is autoreleased, so the caller must retain it to keep it past the current pool.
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
    request->m_handler.reset(handler);
    request->autorelease();
    return request;
}

// Only reachable once the worker has ended: a run retains until then.
CCHTTPRequest::~CCHTTPRequest() { cleanup(); }

bool CCHTTPRequest::initWithUrl(const char* url, int method) {
    host::initCurlOnce();
    if (started()) return true;
    // Re-initialising before start replaces the handle, so options set on the old one are lost.
    if (m_curl) curl_easy_cleanup(m_curl);  // initialised again: a fresh handle
    m_url = url ? url : "";
    m_curl = curl_easy_init();
    if (!m_curl) return true;  // the transfer will fail
    host::setDefaults(m_curl, m_url.c_str());
    if (method == kCCHTTPRequestMethodPOST) {
        curl_easy_setopt(m_curl, CURLOPT_POST, 1L);
        // An empty copied body makes a POST with no data or fields send zero bytes, instead of
        // libcurl falling back to its read callback.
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
    // A repeated name overwrites its earlier value; a null name or value becomes "".
    m_postFields[name ? name : ""] = value ? value : "";
}

void CCHTTPRequest::setPOSTData(const char* data) {
    if (started()) return;
    // The fields are cleared so onRequest does not replace this raw body with a form body; a later
    // addPOSTValue would replace it again.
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
    // One value bounds both the connect phase and the whole transfer. Zero means no limit in
    // libcurl.
    curl_easy_setopt(m_curl, CURLOPT_TIMEOUT, static_cast<long>(seconds));
}

bool CCHTTPRequest::start() {
    // Only the first start gets past this check, because m_curlState leaves Idle on every path
    // below.
    if (m_curlState.load(std::memory_order_acquire) != kCCHTTPRequestCURLStateIdle) return false;
    int state = m_requestState.load(std::memory_order_acquire);
    if (state == kCCHTTPRequestStateCancelled) {
        // Cancelled before its start: no transfer, but the usual single report.
        m_curlState.store(kCCHTTPRequestCURLStateClosed, std::memory_order_release);
        startRunWithoutWorker();
        post(0, 0, true);
        return true;
    }
    if (state != kCCHTTPRequestStateIdle) return false;

    m_curlState.store(kCCHTTPRequestCURLStateBusy, std::memory_order_release);
    m_requestState.store(kCCHTTPRequestStateInProgress, std::memory_order_release);
    if (m_curl) {
        // With decoding on, the body handed to onWriteData is already decompressed for whatever
        // setAcceptEncoding asked for.
        curl_easy_setopt(m_curl, CURLOPT_HTTP_CONTENT_DECODING, 1L);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, writeDataCURL);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, writeHeaderCURL);
        curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, progressCURL);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
        // An empty cookie file turns libcurl's cookie engine on without reading a file; that is
        // what lets onRequest read CURLINFO_COOKIELIST.
        curl_easy_setopt(m_curl, CURLOPT_COOKIEFILE, "");
        curl_easy_setopt(m_curl, CURLOPT_BUFFERSIZE, kReceiveBuffer);
    }
    if (!startRun([this] { onRequest(); })) {
        // No thread to run it: the transfer fails, reported at the next frame.
        m_requestState.store(kCCHTTPRequestStateFailed, std::memory_order_release);
        m_curlState.store(kCCHTTPRequestCURLStateClosed, std::memory_order_release);
        post(0, 0, true);
    }
    return true;
}

void CCHTTPRequest::cancel() {
    // The delegate is dropped first, so a later onMessage calls no delegate even if the transfer
    // completed; the script handler is still called.
    m_delegate = nullptr;
    int expected = kCCHTTPRequestStateIdle;
    // Only Idle or InProgress become Cancelled. A request that has already completed, failed or
    // been cleared keeps its state.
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

// The text ends at the first zero byte; getResponseDataLua and writeResponseDataToFile use
// m_bodyLength and keep the whole body.
std::string CCHTTPRequest::getResponseString() const { return m_body ? std::string(m_body.get()) : std::string(); }

bool CCHTTPRequest::writeResponseDataToFile(const char* path) {
    if (!path) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "wb+"), std::fclose);
    if (!file) return false;
    // An empty body skips fwrite, where m_body may be null, and still leaves an empty file.
    if (m_bodyLength && std::fwrite(m_body.get(), 1, m_bodyLength, file.get()) != m_bodyLength) return false;
    // release hands the FILE to fclose once, so its result is checked and the deleter does not
    // close it again.
    return std::fclose(file.release()) == 0;
}

void CCHTTPRequest::onMessage(int, int) {
    const int state = getState();
    if (m_delegate) {
        if (state == kCCHTTPRequestStateCompleted)
            m_delegate->requestFinished(this);
        else
            m_delegate->requestFailed(this);
    }
    const char* name = state == kCCHTTPRequestStateCompleted   ? "completed"
                       : state == kCCHTTPRequestStateCancelled ? "cancelled"
                       : state == kCCHTTPRequestStateFailed    ? "failed"
                                                               : "unknown";
    m_handler.call(host::ScriptHandler::TableEvent{name, "request", this, "CCHTTPRequest"});
}

void CCHTTPRequest::cleanup() {
    // Marked Cleared so a state read after cleanup does not report the finished transfer.
    m_requestState.store(kCCHTTPRequestStateCleared, std::memory_order_release);
    m_body.reset();
    m_bodyCapacity = 0;
    m_bodyLength = 0;
    if (m_curl) {
        curl_easy_cleanup(m_curl);
        m_curl = nullptr;
    }
}

void CCHTTPRequest::onRequest() {
    // Without a handle, the code stays non-OK and the request ends as Failed.
    CURLcode code = CURLE_FAILED_INIT;
    if (m_curl) {
        std::string form;
        if (!m_postFields.empty()) {
            form = host::formBody(m_curl, m_postFields);
            curl_easy_setopt(m_curl, CURLOPT_POST, 1L);
            curl_easy_setopt(m_curl, CURLOPT_COPYPOSTFIELDS, form.c_str());
        }
        std::unique_ptr<curl_slist, SlistDeleter> headers;
        for (const std::string& line : m_headers) {
            curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
            if (!grown) break;
            // After the first append, curl_slist_append returns the same head. Releasing before
            // reset stops the deleter from freeing the list that is being kept.
            headers.release();
            headers.reset(grown);
        }
        // The list has to outlive curl_easy_perform; it is freed when headers leaves this block,
        // after the handle is cleaned up.
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, headers.get());

        code = curl_easy_perform(m_curl);

        long status = 0;
        curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
        // Stays 0 when no response arrived, such as on a connect failure.
        m_responseCode = static_cast<int>(status);

        curl_slist* cookies = nullptr;
        if (curl_easy_getinfo(m_curl, CURLINFO_COOKIELIST, &cookies) == CURLE_OK && cookies) {
            // The cookies are replaced only when libcurl returns a non-empty list, one cookie line
            // per entry, each followed by a newline.
            m_cookies.clear();
            for (curl_slist* c = cookies; c; c = c->next) {
                m_cookies += c->data;
                m_cookies += '\n';
            }
            curl_slist_free_all(cookies);
        }
        // The handle is freed on the worker, so the destructor's cleanup later finds m_curl null.
        curl_easy_cleanup(m_curl);
        m_curl = nullptr;
    }
    // A cancel that came first stays: the request is reported as cancelled.
    int expected = kCCHTTPRequestStateInProgress;
    // An abort by progressCURL gives a non-OK code, but the exchange fails because the state is
    // already Cancelled, so the request stays cancelled.
    m_requestState.compare_exchange_strong(expected,
                                           code == CURLE_OK ? kCCHTTPRequestStateCompleted : kCCHTTPRequestStateFailed,
                                           std::memory_order_acq_rel);
    m_curlState.store(kCCHTTPRequestCURLStateClosed, std::memory_order_release);
    post(0, 0, true);
}

std::size_t CCHTTPRequest::onWriteData(const char* data, std::size_t n) {
    // One byte beyond the data is kept for the terminator that getResponseString relies on.
    const std::size_t needed = m_bodyLength + n + 1;
    if (needed > m_bodyCapacity) {
        const bool first = m_bodyCapacity == 0;
        std::size_t capacity = first ? firstCapacity(m_curl) : m_bodyCapacity;
        while (capacity < needed) capacity *= 2;
        char* grown = static_cast<char*>(std::realloc(m_body.get(), capacity));
        if (!grown && capacity > needed) {
            capacity = needed;  // no room for the reservation: what this piece needs
            grown = static_cast<char*>(std::realloc(m_body.get(), capacity));
        }
        if (!grown) return 0;  // libcurl ends the transfer with a write error
        // realloc has already freed or reused the old block, so it is released without deletion
        // before the new pointer is adopted.
        m_body.release();
        m_body.reset(grown);
        m_bodyCapacity = capacity;
        // Only a buffer that stays put: moving huge pages (realloc's mremap)
        // splits them, which costs more than it saves.
        if (first && capacity >= 2 * kHugePage) adviseHugePages(grown, capacity);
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
    // A non-zero return makes libcurl stop the transfer with CURLE_ABORTED_BY_CALLBACK within one
    // progress interval of cancel.
    return request->m_requestState.load(std::memory_order_acquire) == kCCHTTPRequestStateCancelled ? 1 : 0;
}

}  // namespace extra
}  // namespace cocos2d
