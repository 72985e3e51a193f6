/*
 * Provides the libcurl set-up shared by HTTP requests and the remote log: a once-only global init,
 * a url-encoded form body, and the default options every handle starts with, including a CA file
 * path that is guarded by a mutex because it may be set while requests are being configured.
 */
#include "net/http_form.h"

#include <mutex>

namespace host {

namespace {

std::mutex& caMutex() {
    static std::mutex m;
    return m;
}

std::string& caFile() {
    static std::string path;
    return path;
}

void appendEscaped(CURL* curl, std::string& out, const std::string& text) {
    // If escaping fails, that name or value is left out, but the "=" and "&" around it are still
    // written.
    char* escaped = curl_easy_escape(curl, text.data(), static_cast<int>(text.size()));
    if (escaped) {
        out += escaped;
        curl_free(escaped);
    }
}

}  // namespace

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string formBody(CURL* curl, const std::map<std::string, std::string>& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        appendEscaped(curl, body, name);
        body += '=';
        appendEscaped(curl, body, value);
        // Every field, the last one too, is followed by "&", e.g. {"a": "1 2"} gives "a=1%202&".
        body += '&';
    }
    return body;
}

void setDefaults(CURL* curl, const char* url) {
    curl_easy_setopt(curl, CURLOPT_URL, url);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "libcurl");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    std::lock_guard<std::mutex> lock(caMutex());
    if (!caFile().empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile().c_str());
}

void setTrustedCAFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(caMutex());
    caFile() = path;
}

}  // namespace host
