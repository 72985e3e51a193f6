// The battle library's logger. It writes a marker line when it opens its file
// and whatever pending text onLogFlush is given; the library logs nothing else.
#pragma once

#include <cstdio>
#include <map>
#include <string>

namespace CorvaneBattle {

class CZBLog {
public:
    CZBLog();
    virtual ~CZBLog();
    CZBLog(const CZBLog&) = delete;
    CZBLog& operator=(const CZBLog&) = delete;

    virtual void onLogFlush() = 0;

    void setLogEnable(bool enable) { m_bEnable = enable; }
    bool isLogEnable() const { return m_bEnable; }

    // Installs the default logger and returns the previous one (not owned).
    static CZBLog* SetDefaultLog(CZBLog* log);
    static CZBLog* GetDefaultLog() { return m_pDefaultLog; }

protected:
    bool m_bEnable = false;
    int m_nLevelMask = 16;
    bool m_bDirectOutput = true;
    std::string m_strPending;  // the pending text; its size is its length

    static CZBLog* m_pDefaultLog;
    static std::map<int, std::string> s_pMapPriName;
};

class CZBLog2File : public CZBLog {
public:
    CZBLog2File() = default;
    ~CZBLog2File() override;

    // Opens `path` for appending (emptied first when it holds 512 KiB or
    // more) and writes the marker line. Without a file the logger still works.
    void setOutputFile(const char* path);

    // Writes the pending text to the file (when open) and to the console.
    void onLogFlush() override;

    bool hasFile() const { return m_pFile != nullptr; }

    static constexpr long kMaxFileSize = 524288;
    static constexpr char kMarkerLine[] = "-------------Open new log file---------------\n";

protected:
    void closeFile();

    std::FILE* m_pFile = nullptr;
};

}  // namespace CorvaneBattle
