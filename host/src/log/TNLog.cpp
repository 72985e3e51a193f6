#include "host/TNLog.h"

#include <time.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "host/BaseFunctions.h"

namespace TivornV2 {

std::map<unsigned short, std::string> s_pMapPriName;
CTNLog* CTNLog::m_pDefaultLog = nullptr;
const char* const kLogMarkerLine = "-------------Open new log file---------------\n";

namespace {

std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}

// Formats at most this many characters beyond the format's own length.
constexpr size_t kFormatRoom = 1024;

}  // namespace

CTNMutexAss::CTNMutexAss() { logMutex().lock(); }
CTNMutexAss::~CTNMutexAss() { logMutex().unlock(); }

int CTNTime::getTimeOfDay(tn_timeval* time, void* zone) {
    (void)zone;
    struct timespec ts {};
    if (!time || clock_gettime(CLOCK_REALTIME, &ts) != 0) {
        return -1;
    }
    time->tv_sec = static_cast<int64_t>(ts.tv_sec);
    time->tv_usec = static_cast<int64_t>(ts.tv_nsec / 1000);
    return 0;
}

void CTNLog::init() {
    CTNMutexAss lock;
    s_pMapPriName[TN_LOG_EMERG] = "EMERG";
    s_pMapPriName[TN_LOG_ALERT] = "ALERT";
    s_pMapPriName[TN_LOG_CRIT] = "CRIT";
    s_pMapPriName[TN_LOG_ERR] = "ERR";
    s_pMapPriName[TN_LOG_WARNING] = "WARNING";
    s_pMapPriName[TN_LOG_NOTICE] = "NOTICE";
    s_pMapPriName[TN_LOG_INFO] = "INFO";
    s_pMapPriName[TN_LOG_DEBUG] = "DEBUG";
}

CTNLog* CTNLog::SetDefaultLog(CTNLog* log) {
    CTNMutexAss lock;
    CTNLog* previous = m_pDefaultLog;
    m_pDefaultLog = log;
    return previous;
}

CTNLog* CTNLog::GetDefaultLog() {
    CTNMutexAss lock;
    return m_pDefaultLog;
}

// Called with the logging lock held.
void CTNLog::writeLine(unsigned short level, const std::string& message) {
    char timeText[256];
    std::memset(timeText, 0, sizeof timeText);
    tn_timeval now{};
    if (CTNTime::getTimeOfDay(&now, nullptr) != -1) {
        const time_t seconds = static_cast<time_t>(now.tv_sec);
        struct tm local {};
        if (localtime_r(&seconds, &local)) {
            strftime(timeText, sizeof timeText, "at %m-%d %H:%M:%S", &local);
        }
    }
    std::string line;
    line.reserve(message.size() + 64);
    line += "[";
    line += timeText;
    line += "]";
    line += s_pMapPriName[level];
    line += " ";
    line += message;
    line += "\n";
    m_pPending = line.c_str();
    m_nPendingLen = line.size();
    onLogFlush();
    m_pPending = nullptr;
    m_nPendingLen = 0;
}

void CTNLog::log(unsigned short level, const char* format, va_list arguments) {
    if (!m_bEnabled || !format) {
        return;
    }
    CTNMutexAss lock;
    if ((level & m_usMask) != level) {
        return;
    }
    const size_t formatLength = std::strlen(format);
    if (formatLength >= kFormatRoom) {
        writeLine(level, format);
        return;
    }
    std::vector<char> buffer(formatLength + kFormatRoom, '\0');
    va_list copy;
    va_copy(copy, arguments);
    vsnprintf(buffer.data(), formatLength + kFormatRoom - 1, format, copy);
    va_end(copy);
    writeLine(level, buffer.data());
}

void CTNLog::logText(unsigned short level, const char* text) {
    if (!m_bEnabled || !text) {
        return;
    }
    CTNMutexAss lock;
    if ((level & m_usMask) != level) {
        return;
    }
    writeLine(level, text);
}

CTNLog2File::~CTNLog2File() {
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}

void CTNLog2File::setOutputFile(const char* path) {
    CTNMutexAss lock;
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    m_pFile = CQfopen(path, "a+");
    if (!m_pFile) {
        return;
    }
    std::fseek(m_pFile, 0, SEEK_END);
    if (std::ftell(m_pFile) >= kLogTrimSize) {
        std::fclose(m_pFile);
        m_pFile = CQfopen(path, "w+");
        if (!m_pFile) {
            return;
        }
    }
    std::fputs(kLogMarkerLine, m_pFile);
}

void CTNLog2File::onLogFlush() {
    if (!m_pPending) {
        return;
    }
    if (m_pFile) {
        std::fwrite(m_pPending, 1, m_nPendingLen, m_pFile);
        std::fflush(m_pFile);
    }
    std::fwrite(m_pPending, 1, m_nPendingLen, stdout);
    std::fflush(stdout);
}

}  // namespace TivornV2

void tnLog(unsigned short level, const char* format, ...) {
    TivornV2::CTNLog* log = TivornV2::CTNLog::GetDefaultLog();
    if (!log) {
        return;
    }
    va_list ap;
    va_start(ap, format);
    log->log(level, format, ap);
    va_end(ap);
}

void tnLuaLog(const char* text) {
    TivornV2::CTNLog* log = TivornV2::CTNLog::GetDefaultLog();
    if (log) {
        log->logText(TivornV2::TN_LOG_WARNING, text);
    }
}
