#include "host/Download.h"

#include <atomic>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/BaseFunctions.h"
#include "net/http_form.h"
#include "transfer/part_file.h"

namespace host {

namespace {
std::atomic<long> g_stallSeconds{30};
}

void setDownloadStallSeconds(long seconds) { g_stallSeconds.store(seconds > 0 ? seconds : 1); }
long downloadStallSeconds() { return g_stallSeconds.load(); }

}  // namespace host

namespace {

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};

struct EasyCleanup {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

}  // namespace

// ---- Download -----------------------------------------------------------------

Download* Download::create() {
    Download* download = new Download();
    download->openPump();  // reports in the order the downloaders were made
    download->autorelease();
    return download;
}

void Download::start(const std::string& url, const std::string& savePath) {
    if (isRunning()) return;
    m_url = url;
    m_savePath = savePath;
    m_totalSize = 0;
    m_receivedSize = 0;
    m_percent = 0;
    if (!startRun([this] { run(); })) sendErrorMessage(kNetwork);
}

void Download::onMessage(int type, int value) { m_handler.call({type, value}); }

void Download::sendErrorMessage(ErrorCode code) { post(DOWNLOAD_MESSAGE_ERROR, code, true); }

void Download::run() {
    // The save path's folder, by the last "/" or else the last backslash.
    std::string::size_type cut = m_savePath.rfind('/');
    char separator = '/';
    if (cut == std::string::npos) {
        cut = m_savePath.rfind('\\');
        separator = '\\';
    }
    if (cut != std::string::npos) MakeSureDirectoryExist(m_savePath.substr(0, cut).c_str(), separator);

    struct stat st {};
    if (m_savePath.empty() || (stat(m_savePath.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
        sendErrorMessage(kCreateFile);
        return;
    }
    const std::string partPath = host::partPathBeside(m_savePath);
    const int fd = open(partPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    std::unique_ptr<FILE, FileCloser> file(fd >= 0 ? fdopen(fd, "wb") : nullptr);
    if (!file) {
        if (fd >= 0) {
            close(fd);
            unlink(partPath.c_str());
        }
        sendErrorMessage(kCreateFile);
        return;
    }

    host::initCurlOnce();
    std::unique_ptr<CURL, EasyCleanup> curl(curl_easy_init());
    CURLcode code = CURLE_FAILED_INIT;
    if (curl) {
        m_curl = curl.get();
        host::setDefaults(m_curl, m_url.c_str());
        curl_easy_setopt(m_curl, CURLOPT_TIMEOUT, 0L);  // a large file may take long; a stall may not
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, host::downloadStallSeconds());
        curl_easy_setopt(m_curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(m_curl, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(m_curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(m_curl, CURLOPT_BUFFERSIZE, 256L * 1024);  // fewer, larger writes
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, downLoadPackage);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, file.get());
        curl_easy_setopt(m_curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFOFUNCTION, downloadProgressFunc);
        curl_easy_setopt(m_curl, CURLOPT_XFERINFODATA, this);
        code = curl_easy_perform(m_curl);
    }
    curl_off_t received = 0;
    if (curl) curl_easy_getinfo(m_curl, CURLINFO_SIZE_DOWNLOAD_T, &received);
    m_curl = nullptr;
    curl.reset();

    const bool closed = std::fclose(file.release()) == 0;
    if (code != CURLE_OK || !closed || std::rename(partPath.c_str(), m_savePath.c_str()) != 0) {
        unlink(partPath.c_str());
        // A failed write of the body is the save file's fault, not the network's.
        sendErrorMessage(code == CURLE_OK || code == CURLE_WRITE_ERROR ? kCreateFile : kNetwork);
        return;
    }
    // Complete: all of it is here, even when the server never said how much.
    if (received > 0 && m_percent < 100) {
        m_percent = 100;
        post(DOWNLOAD_MESSAGE_PROGRESS, 100);
    }
    post(DOWNLOAD_MESSAGE_SUCCEED, 0, true);
}

void Download::progress(double total, double received) {
    if (m_totalSize == 0) m_totalSize = total;
    if (received == m_receivedSize) return;
    m_receivedSize = received;
    if (total <= 0) return;  // unknown size: no percent to give
    double exact = received / total * 100;
    const int percent = exact >= 100 ? 100 : static_cast<int>(exact);
    if (percent > m_percent) {
        m_percent = percent;
        post(DOWNLOAD_MESSAGE_PROGRESS, percent);
    }
}

std::size_t Download::downLoadPackage(void* data, std::size_t size, std::size_t count, void* file) {
    return std::fwrite(data, size, count, static_cast<FILE*>(file));
}

int Download::downloadProgressFunc(void* download, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    static_cast<Download*>(download)->progress(static_cast<double>(total), static_cast<double>(received));
    return 0;
}
