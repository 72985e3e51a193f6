/*
 * Formats printf-style texts and posts each one, on one background thread, to a development log
 * server as a url-encoded form carrying client type, version, log type "0" and the text. remoteLog
 * does nothing until enableRemoteLog turns it on, then hands each text to one process-wide Poster.
 * The Poster keeps a bounded queue and starts its worker on the first post. The worker takes texts
 * one at a time and sends each outside the lock. At exit the destructor drops whatever is still
 * queued, aborts the post in flight through the progress callback and joins the worker. Tests
 * redirect the endpoint with setRemoteLogUrl and wait for the queue to drain with
 * waitUntilRemoteLogIdle.
 */
#include "host/remote_log.h"

#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "host/BaseFunctions.h"
#include "host/platform_services.h"
#include "host/worker_run.h"
#include "net/http_form.h"
#include "log/remote_log_internal.h"

#ifndef LUMIRA_REMOTE_LOG_HOST
#error "LUMIRA_REMOTE_LOG_HOST must name the development log server"
#endif

namespace {

// Off by default: until it is set, remoteLog returns before formatting, so no buffer is allocated
// and no thread is started.
std::atomic<bool> bEnableRemoteLog{false};

constexpr std::size_t kTextBufferSize = 16385;  // formatting is given one byte less

// One thread posts every text in turn: an error raised each frame queues
// texts, it does not start a thread per frame.
class Poster {
public:
    // Setting stopping_ makes run return at its next wake and makes progress abort a transfer
    // already in flight. Clearing the queue means texts not yet sent are lost rather than posted
    // during shutdown.
    ~Poster() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        worker_.join();
    }

    void setUrl(const std::string& url) {
        std::lock_guard<std::mutex> lock(mutex_);
        url_ = url;
    }

    void post(std::string text) {
        std::lock_guard<std::mutex> lock(mutex_);
        // A full queue drops the new text, so an error logged every frame holds at most
        // kRemoteLogQueueCapacity texts waiting. After shutdown has begun, every post is ignored.
        if (stopping_ || queue_.size() >= host::kRemoteLogQueueCapacity) return;
        // No worker: the text is dropped, as when the queue is full.
        if (!worker_.joinable() && !worker_.start([this] { run(); })) return;
        queue_.push_back(std::move(text));
        wake_.notify_all();
    }

    void waitUntilIdle() {
        std::unique_lock<std::mutex> lock(mutex_);
        // Waits for the in-flight post as well as the queue, because run pops a text before
        // sending it. If nothing was ever posted, this returns at once.
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            std::string text = std::move(queue_.front());
            queue_.pop_front();
            // The URL is copied under the lock, so a setUrl during a send takes effect from the
            // next text on.
            const std::string url = url_;
            busy_ = true;
            // The lock is released for the network round trip, so post, setUrl and progress never
            // wait on a slow server.
            lock.unlock();
            send(url, text);
            lock.lock();
            busy_ = false;
            // Idle is signalled only once the queue is empty and busy_ is false again, which is
            // exactly what waitUntilIdle's predicate checks.
            if (queue_.empty()) idle_.notify_all();
        }
    }

    // Aborts a post in flight when the process ends.
    static int progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        Poster* poster = static_cast<Poster*>(self);
        std::lock_guard<std::mutex> lock(poster->mutex_);
        return poster->stopping_ ? 1 : 0;
    }

    // Returning the full byte count tells libcurl every response byte was consumed, so the reply
    // is thrown away without a write error.
    static std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

    void send(const std::string& url, const std::string& text) {
        CURL* curl = curl_easy_init();
        if (!curl) return;
        host::setDefaults(curl, url.c_str());
        std::map<std::string, std::string> fields;
        char field[32];
        std::snprintf(field, 31, "%d", GetPlatformType());
        fields["clientType"] = field;
        std::snprintf(field, 31, "%s", GameVersion());
        fields["version"] = field;
        fields["logType"] = "0";
        fields["logText"] = text;
        // formBody escapes each field, and the map puts them in name order: clientType, logText,
        // logType, version.
        const std::string body = host::formBody(curl, fields);
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // COPYPOSTFIELDS makes libcurl keep its own copy, so body can go out of scope before the
        // perform.
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
        // progress reads stopping_ through this pointer; a non-zero return makes libcurl abort the
        // transfer.
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        // Progress callbacks run only when NOPROGRESS is off, so without this line the shutdown
        // abort would never fire.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_perform(curl);  // the outcome is nobody's business
        curl_easy_cleanup(curl);
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::string> queue_;
    std::string url_ = "http://" LUMIRA_REMOTE_LOG_HOST ":3001/log";
    bool busy_ = false;
    bool stopping_ = false;
    host::WorkerThread worker_;
};

Poster& poster() {
    // libcurl (and OpenSSL below it) is set up first, so that it is torn down
    // after the worker has been joined at exit.
    host::initCurlOnce();
    static Poster instance;
    return instance;
}

}  // namespace

void remoteLog(const char* format, ...) {
    if (!bEnableRemoteLog.load(std::memory_order_relaxed) || !format) return;
    // vsnprintf gets kTextBufferSize - 1, so at most 16383 characters plus the terminator are
    // written; longer texts are cut off.
    std::vector<char> text(kTextBufferSize, '\0');
    va_list args;
    va_start(args, format);
    std::vsnprintf(text.data(), kTextBufferSize - 1, format, args);
    va_end(args);
    // The string stops at the first zero byte, so a text formatted with an embedded NUL is posted
    // only up to it.
    poster().post(std::string(text.data()));
}

void enableRemoteLog(bool on) { bEnableRemoteLog.store(on, std::memory_order_relaxed); }

namespace host {

void setRemoteLogUrl(const std::string& url) { poster().setUrl(url); }

void waitUntilRemoteLogIdle() { poster().waitUntilIdle(); }

}  // namespace host
