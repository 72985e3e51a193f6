// The host's logger: dated, levelled lines to a log file and the console.
//
// Line format: "[at %m-%d %H:%M:%S]LEVEL message\n" (local time). One process
// mutex serializes every log call.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace TivornV2 {

enum {
    TN_LOG_EMERG = 1,
    TN_LOG_ALERT = 2,
    TN_LOG_CRIT = 4,
    TN_LOG_ERR = 8,
    TN_LOG_WARNING = 16,
    TN_LOG_NOTICE = 32,
    TN_LOG_INFO = 64,
    TN_LOG_DEBUG = 128,
};

// Level names, filled by CTNLog::init(). A level without a name reads as "".
extern std::map<unsigned short, std::string> s_pMapPriName;

// The logging module's scoped lock over the one logging mutex.
class CTNMutexAss {
public:
    CTNMutexAss();
    ~CTNMutexAss();
    CTNMutexAss(const CTNMutexAss&) = delete;
    CTNMutexAss& operator=(const CTNMutexAss&) = delete;
};

struct tn_timeval {
    int64_t tv_sec;
    int64_t tv_usec;
};

class CTNTime {
public:
    // The wall-clock time; 0, or -1 when it cannot be read. zone is unused.
    static int getTimeOfDay(tn_timeval* time, void* zone);
};

class CTNLog {
public:
    CTNLog() = default;
    virtual ~CTNLog() = default;
    CTNLog(const CTNLog&) = delete;
    CTNLog& operator=(const CTNLog&) = delete;

    static void init();
    // Makes `log` the default logger and returns the previous one (not freed).
    static CTNLog* SetDefaultLog(CTNLog* log);
    static CTNLog* GetDefaultLog();

    // Formats `format` with `arguments` and writes the line when the logger is
    // enabled and every bit of `level` is in the mask. A format of 1,024
    // characters or more is written unexpanded; an expansion is cut after
    // strlen(format) + 1,022 characters.
    void log(unsigned short level, const char* format, va_list arguments);
    // Writes `text` as the message, unchanged and whole.
    void logText(unsigned short level, const char* text);

    void setEnable(bool enabled) { m_bEnabled = enabled; }
    bool isEnabled() const { return m_bEnabled; }
    void setMask(unsigned short mask) { m_usMask = mask; }
    unsigned short getMask() const { return m_usMask; }

protected:
    // Writes out the pending line (m_pPending, m_nPendingLen).
    virtual void onLogFlush() = 0;

    bool m_bEnabled = false;
    unsigned short m_usMask = 0;
    const char* m_pPending = nullptr;
    size_t m_nPendingLen = 0;

    static CTNLog* m_pDefaultLog;

private:
    void writeLine(unsigned short level, const std::string& message);
};

class CTNLog2File : public CTNLog {
public:
    CTNLog2File() = default;
    ~CTNLog2File() override;

    // Opens the log file for appending (as given, else under the writable
    // directory); a file of 512 KiB or more is emptied first. Writes the
    // marker line. Without a file the logger writes to the console only.
    void setOutputFile(const char* path);
    bool hasFile() const { return m_pFile != nullptr; }

protected:
    // To the file (flushed) when there is one, then to standard output.
    void onLogFlush() override;

private:
    FILE* m_pFile = nullptr;
};

// The size at which a log file is emptied when it is opened.
constexpr long kLogTrimSize = 524288;
// Written at each opening.
extern const char* const kLogMarkerLine;

}  // namespace TivornV2

// log(level, format, ...) on the default logger; nothing without one.
void tnLog(unsigned short level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Logs a script's text at WARNING through the default logger, verbatim.
void tnLuaLog(const char* text);
