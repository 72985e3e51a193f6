/*
 * Keeps one process-wide default log, which is swapped by SetDefaultLog and cleared when that log
 * is destroyed. CZBLog2File opens its output file for appending, writes a marker line, and on each
 * flush writes the pending text to both the file and stdout.
 */
#include "battle/zb_log.h"

namespace CorvaneBattle {

CZBLog* CZBLog::m_pDefaultLog = nullptr;
std::map<int, std::string> CZBLog::s_pMapPriName;

CZBLog::CZBLog() = default;

CZBLog::~CZBLog() {
    // Never leave a dangling default behind.
    if (m_pDefaultLog == this) m_pDefaultLog = nullptr;
}

// The previous default is returned but not destroyed, so the caller still owns it.
CZBLog* CZBLog::SetDefaultLog(CZBLog* log) {
    CZBLog* previous = m_pDefaultLog;
    m_pDefaultLog = log;
    return previous;
}

CZBLog2File::~CZBLog2File() { closeFile(); }

void CZBLog2File::closeFile() {
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}

void CZBLog2File::setOutputFile(const char* path) {
    closeFile();
    if (!path) return;
    m_pFile = std::fopen(path, "a+");
    if (!m_pFile) return;
    std::fseek(m_pFile, 0, SEEK_END);
    // Once the file has reached kMaxFileSize, it is reopened with "w+", which truncates it before
    // the marker is written.
    if (std::ftell(m_pFile) >= kMaxFileSize) {
        closeFile();
        m_pFile = std::fopen(path, "w+");
        if (!m_pFile) return;
    }
    // sizeof minus one leaves out the array's terminating null.
    std::fwrite(kMarkerLine, 1, sizeof(kMarkerLine) - 1, m_pFile);
    std::fflush(m_pFile);
}

void CZBLog2File::onLogFlush() {
    if (m_pFile) {
        std::fwrite(m_strPending.data(), 1, m_strPending.size(), m_pFile);
        std::fflush(m_pFile);
    }
    // Pending text goes to stdout even when no file is open.
    std::printf("%s", m_strPending.c_str());
}

}  // namespace CorvaneBattle
