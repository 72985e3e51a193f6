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
#include <thread>

#include <curl/curl.h>

#include "engine/CCObject.h"
#include "host/run_pump.h"

enum {
    DOWNLOAD_MESSAGE_SUCCEED = 0,      // value 0: the file is complete at the save path
    DOWNLOAD_MESSAGE_STORAGEFILE = 1,  // never sent
    DOWNLOAD_MESSAGE_PROGRESS = 2,     // value: the whole percent received, sent when it grows
    DOWNLOAD_MESSAGE_ERROR = 3,        // value: an ErrorCode, sent instead of success
};

class Download : public cocos2d::CCObject {
public:
    enum ErrorCode {
        kCreateFile = 0,    // the save file cannot be created or written
        kNetwork = 1,       // the transfer failed (no connection, HTTP status >= 400, stall, ...)
        kFileNoExist = 2,   // never sent
        kNoMemeory = 3,     // never sent
    };

    static constexpr long kMaxRedirects = 5;

    struct _Message {
        int type = 0;
        int value = 0;
        Download* sender = nullptr;
        // The worker's last message: delivering it ends the run.
        bool last = false;
    };

    // The main-thread pump: each frame it hands its sender every message
    // queued before that frame.
    class Helper : public host_pump::RunPump<Download, _Message> {};

    // A new autoreleased downloader with its pump.
    static Download* create();
    ~Download() override;

    // Releases a previous handler and keeps the new one.
    void registerEventScript(int handler);
    void unregisterEventScript();
    int getScriptHandler() const { return m_nScriptHandler; }
    Helper* getHelper() const { return m_pHelper; }

    // Starts fetching url into savePath. The object keeps itself alive until
    // its last message has been delivered; a start while one runs is ignored.
    void start(const std::string& url, const std::string& savePath);

    // Main thread: calls the handler with (type, value).
    void onMessage(int type, int value);
    // Worker: posts (DOWNLOAD_MESSAGE_ERROR, code) as the last message.
    void sendErrorMessage(ErrorCode code);

private:
    Download();

    static void downloadWithProgress(Download* download);
    void run();
    void post(int type, int value, bool last = false);
    // Posts progress when the whole percent grows; no percent while the
    // total is unknown (0).
    void progress(double total, double received);
    // Main thread, at the last message: the worker is done, join it.
    void finishRun();

    static std::size_t downLoadPackage(void* data, std::size_t size, std::size_t count, void* file);
    static int downloadProgressFunc(void* download, curl_off_t total, curl_off_t received, curl_off_t uploadTotal,
                                    curl_off_t uploaded);

    int m_nScriptHandler = 0;
    std::string m_url;
    std::string m_savePath;
    // Worker only while a run lasts.
    double m_totalSize = 0;
    double m_receivedSize = 0;
    int m_percent = 0;
    CURL* m_curl = nullptr;
    Helper* m_pHelper = nullptr;
    std::thread m_thread;
    bool m_running = false;

    friend class host_pump::RunPump<Download, _Message>;
};

namespace host_download {
// Seconds without a received byte after which a transfer is stopped.
void setStallSeconds(long seconds);
long stallSeconds();
}  // namespace host_download
