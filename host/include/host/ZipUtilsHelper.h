// A zip archive extracted into a folder on a worker thread, with progress and
// the outcome reported to a script handler as (type, value) on the main
// thread: every message queued before a frame reaches the handler in that
// frame, in order.
//
// Each output path is the destination text followed directly by the entry
// name ("out/" + "a.txt"; "out" + "a.txt" gives "outa.txt"), with "\" read as
// "/" as the folder maker reads it. Entries whose names would land outside the
// destination (a ".." part, an absolute name, a drive letter) are refused, and
// so is a run without a destination; the folders of every file are created,
// and each file is written to a temporary name and renamed once its bytes
// passed their length and CRC checks.
#pragma once

#include <functional>
#include <string>

#include "host/script_handler.h"
#include "host/worker_run.h"

enum {
    ZIPUTILSHELPER_MESSAGE_SUCCEED = 0,         // value 0: every entry was extracted
    ZIPUTILSHELPER_MESSAGE_ANALYSIS_FILES = 1,  // never sent
    ZIPUTILSHELPER_MESSAGE_PROGRESS = 2,        // value: whole percent of the accepted bytes handled, after each file
    ZIPUTILSHELPER_MESSAGE_ERROR = 3,           // value: a ZipUtilsHelper::ErrorCode, sent instead of success
};

class ZipUtilsHelper : public host::WorkerRun {
public:
    // The value of an error message: the first failure of the run. The run
    // goes on with the other entries after a file's failure.
    enum ErrorCode {
        kWriteFile = 0,   // an output file or folder cannot be created or written
        kUnsafeName = 1,  // an entry name would land outside the destination, or there is no destination
        kBadArchive = 2,  // the archive does not open or list, or an entry fails to inflate or its CRC
    };

    // A new autoreleased extractor, its pump scheduled.
    static ZipUtilsHelper* create();

    void registerEventScript(int handler) { m_handler.reset(handler); }
    void unregisterEventScript() { m_handler.reset(); }
    int getScriptHandler() const { return m_handler.get(); }

    // Extracts the entries of zipFile accepted by filter (see
    // cocos2d::ZipFile) under destDir. The object keeps itself alive until
    // its last message has been handled; a call while a run lasts is ignored.
    void uncompress(const std::string& zipFile, const std::string& destDir, const std::string& filter);

protected:
    // Main thread: calls the handler with (type, value).
    void onMessage(int type, int value) override;

private:
    ZipUtilsHelper() = default;

    void run();

    host::ScriptHandler m_handler;
    std::string m_zipFile;
    std::string m_destDir;
    std::string m_filter;
};

namespace host {
// True when destDir + name stays inside the folder that destDir's text
// names up to its last separator ("/" or "\\"): a destination and a name,
// the name neither absolute nor starting with a drive letter ("C:"), and no
// ".." part in what follows that separator.
bool staysInside(const std::string& destDir, const std::string& name);

// The extraction itself, on the calling thread: the entries of zipFile that
// filter accepts written under destDir as described above, `progress` called
// with the whole percent handled after each file. -1 when every entry was
// extracted, else the first ZipUtilsHelper::ErrorCode of the run.
int unzipInto(const std::string& zipFile, const std::string& destDir, const std::string& filter,
              const std::function<void(int percent)>& progress);
}  // namespace host
