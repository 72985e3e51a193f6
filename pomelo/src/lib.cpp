#include "lib.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "pomelo/pomelo.h"

namespace pomelo {
namespace {

struct Settings {
    std::mutex mutex;
    pc_log_fn_t log = nullptr;
    int level = PC_LOG_INFO;
    std::string platform = "lumira";
    bool verify = true;
};

Settings& settings() {
    static Settings s;
    return s;
}

const char* levelName(int level) {
    switch (level) {
        case PC_LOG_DEBUG:
            return "DEBUG";
        case PC_LOG_INFO:
            return "INFO";
        case PC_LOG_WARN:
            return "WARN";
        default:
            return "ERROR";
    }
}

}  // namespace

void logf(int level, const char* fmt, ...) {
    Settings& s = settings();
    pc_log_fn_t fn;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (level < s.level) return;
        fn = s.log;
    }
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (fn != nullptr) {
        fn(level, "%s", buf);
    } else {
        fprintf(stderr, "[pomelo] %s %s\n", levelName(level), buf);
    }
}

std::string platformName() {
    std::lock_guard<std::mutex> lock(settings().mutex);
    return settings().platform;
}

transport::TlsOptions tlsOptions() {
    transport::TlsOptions opts = transport::trustSettings();
    std::lock_guard<std::mutex> lock(settings().mutex);
    opts.verify = settings().verify;
    return opts;
}

}  // namespace pomelo

using pomelo::settings;

extern "C" {

void pc_lib_init(pc_log_fn_t log, void* (*)(size_t), void (*)(void*), const char* platform) {
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().log = log;
    settings().platform = platform != nullptr ? platform : "lumira";
}

void pc_lib_set_default_log_level(int level) {
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().level = level;
}

void pc_lib_set_tls_ca_file(const char* path) { transport::setTrustedCAFile(path != nullptr ? path : ""); }

void pc_lib_set_tls_verify(int enabled) {
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().verify = enabled != 0;
}

}  // extern "C"
