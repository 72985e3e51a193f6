// A zip archive extracted into a folder on a worker thread, with progress and
// the outcome reported to a script handler as (type, value) on the main
// thread: every message queued before a frame reaches the handler in that
// frame, in order.
//
// Each output path is the destination text followed directly by the entry
// name ("out/" + "a.txt"; "out" + "a.txt" gives "outa.txt"). Entries whose
// names would climb out of the destination ("..") are refused, the folders of
// every file are created, and each file is written to a temporary name and
// renamed once its bytes passed their length and CRC checks.
#pragma once

#include <string>
#include <thread>

#include "engine/CCObject.h"
#include "host/run_pump.h"

enum {
    ZIPUTILSHELPER_MESSAGE_SUCCEED = 0,         // value 0: every entry was extracted
    ZIPUTILSHELPER_MESSAGE_ANALYSIS_FILES = 1,  // never sent
    ZIPUTILSHELPER_MESSAGE_PROGRESS = 2,        // value: whole percent of the accepted bytes handled, after each file
    ZIPUTILSHELPER_MESSAGE_ERROR = 3,           // value: a ZipUtilsHelper::ErrorCode, sent instead of success
};

class ZipUtilsHelper : public cocos2d::CCObject {
public:
    // The value of an error message: the first failure of the run. The run
    // goes on with the other entries after a file's failure.
    enum ErrorCode {
        kWriteFile = 0,   // an output file or folder cannot be created or written
        kUnsafeName = 1,  // an entry name would land outside the destination
        kBadArchive = 2,  // the archive does not open or list, or an entry fails to inflate or its CRC
    };

    struct _Message {
        int type = 0;
        int value = 0;
        ZipUtilsHelper* sender = nullptr;
        // The worker's last message: delivering it ends the run.
        bool last = false;
    };

    // The main-thread pump: each frame it hands its sender every message
    // queued before that frame.
    class Helper : public host_pump::RunPump<ZipUtilsHelper, _Message> {};

    static ZipUtilsHelper* create();
    ~ZipUtilsHelper() override;

    void registerEventScript(int handler);
    void unregisterEventScript();
    int getScriptHandler() const { return m_nScriptHandler; }
    Helper* getHelper() const { return m_pHelper; }

    // Extracts the entries of zipFile accepted by filter (see
    // cocos2d::ZipFile) under destDir. The object keeps itself alive until
    // its last message has been delivered; a call while a run lasts is ignored.
    void uncompress(const std::string& zipFile, const std::string& destDir, const std::string& filter);

    void onMessage(int type, int value);

private:
    ZipUtilsHelper();

    static void UncompressWithProgress(ZipUtilsHelper* helper);
    void run();
    void post(int type, int value, bool last = false);
    void finishRun();

    int m_nScriptHandler = 0;
    std::string m_zipFile;
    std::string m_destDir;
    std::string m_filter;
    Helper* m_pHelper = nullptr;
    std::thread m_thread;
    bool m_running = false;

    friend class host_pump::RunPump<ZipUtilsHelper, _Message>;
};

namespace host_zip {
// True when destDir + name stays inside the folder that destDir's text
// names up to its last "/": no ".." component in what follows it.
bool staysInside(const std::string& destDir, const std::string& name);
}  // namespace host_zip
