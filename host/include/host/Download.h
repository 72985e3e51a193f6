// One URL fetched into one file on a worker thread, with progress, success
// and failure reported to a script handler as (type, value) on the main
// thread: every message queued before a frame reaches the handler in that
// frame, in order.
//
// The transfer verifies TLS, follows at most kMaxRedirects redirects, treats
// an HTTP status of 400 or more as a failure and stops when nothing arrives
// for the stall time. The body goes to a temporary file beside the target,
// renamed over it only once complete, so a failed download leaves an older
// file at the save path as it was.
#pragma once

#include <string>

#include <curl/curl.h>

#include "host/script_handler.h"
#include "host/worker_run.h"

enum {
    DOWNLOAD_MESSAGE_SUCCEED = 0,      // value 0: the file is complete at the save path
    DOWNLOAD_MESSAGE_STORAGEFILE = 1,  // never sent
    DOWNLOAD_MESSAGE_PROGRESS = 2,     // value: the whole percent received, sent when it grows
    DOWNLOAD_MESSAGE_ERROR = 3,        // value: an ErrorCode, sent instead of success
};

class Download : public host::WorkerRun {
public:
    enum ErrorCode {
        kCreateFile = 0,   // the save file cannot be created or written
        kNetwork = 1,      // the transfer failed (no connection, HTTP status >= 400, stall, ...)
        kFileNoExist = 2,  // never sent
        kNoMemeory = 3,    // never sent
    };

    static constexpr long kMaxRedirects = 5;

    // A new autoreleased downloader, its pump scheduled.
    static Download* create();

    // Releases a previous handler and keeps the new one.
    void registerEventScript(int handler) { m_handler.reset(handler); }
    void unregisterEventScript() { m_handler.reset(); }
    int getScriptHandler() const { return m_handler.get(); }

    // Starts fetching url into savePath. The object keeps itself alive until
    // its last message has been handled; a start while one runs is ignored.
    void start(const std::string& url, const std::string& savePath);

    // Worker: posts (DOWNLOAD_MESSAGE_ERROR, code) as the last message.
    void sendErrorMessage(ErrorCode code);

protected:
    // Main thread: calls the handler with (type, value).
    void onMessage(int type, int value) override;

private:
    Download() = default;

    void run();
    // Posts progress when the whole percent grows; no percent while the
    // total is unknown (0).
    void progress(double total, double received);

    static std::size_t downLoadPackage(void* data, std::size_t size, std::size_t count, void* file);
    static int downloadProgressFunc(void* download, curl_off_t total, curl_off_t received, curl_off_t uploadTotal,
                                    curl_off_t uploaded);

    host::ScriptHandler m_handler;
    std::string m_url;
    std::string m_savePath;
    // Worker only while a run lasts.
    double m_totalSize = 0;
    double m_receivedSize = 0;
    int m_percent = 0;
    CURL* m_curl = nullptr;
};

namespace host {
// Seconds without a received byte after which a download is stopped.
void setDownloadStallSeconds(long seconds);
long downloadStallSeconds();
}  // namespace host
