// CCArmatureDataManager's loading off the main thread: each export is read,
// parsed and made into data on a worker (a run of it taking every export
// asked for before it started), handed to the manager by this object's update
// on the main thread, and its sprite sheets' images are then decoded through
// the texture cache's asynchronous loading. Whoever asked is told the
// progress, the share of the export and its images done, as each finishes;
// the last call (1) comes once the data and sprite frames are all there, and
// comes also when the export or an image could not be read (one console line
// each) or the texture cache was purged meanwhile. Scheduled (and so held by the scheduler) while it has work.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/CCObject.h"
#include "engine/CCScriptHandlerRef.h"
#include "engine/studio/CCArmatureDataManager.h"
#include "engine/worker_thread.h"

namespace cocos2d {
namespace extension {
namespace detail {

class LoadedExport;

// Who is told the progress: a native target and selector (the target retained
// until the last call), and a script handler called with the number.
struct ProgressCallback {
    CCObject* target = nullptr;
    SEL_SCHEDULE selector = nullptr;
    CCScriptHandlerRef scriptHandler;
};

class ArmatureAsyncLoader : public CCObject {
public:
    ArmatureAsyncLoader() = default;
    ~ArmatureAsyncLoader() override;

    // Main thread: reads the export; its own sprite sheets when ownSheets,
    // else the given one (none when its property list is empty).
    void load(const std::string& configFilePath, bool ownSheets, const SpriteSheetInfo& given,
              ProgressCallback callback);
    // The manager goes: callbacks still waiting are dropped uncalled, exports
    // still being read are thrown away when they arrive.
    void detach();
    // Blocks until an export read on the worker waits for the next update;
    // false when `limit` passes first. For callers that turn the frames
    // themselves: tests.
    bool waitForRead(std::chrono::milliseconds limit);

    void update(float dt) override;
    // A sprite sheet's image arrived from the texture cache (null: none).
    void sheetLoaded(int request, size_t sheet, CCObject* texture);
    // A sprite sheet's image will never arrive: it counts as done at the next
    // update.
    void sheetDropped(int request);

private:
    struct Request {
        std::string configFilePath;
        bool ownSheets = true;
        SpriteSheetInfo given;
        ProgressCallback callback;
        std::vector<SpriteSheetInfo> sheets;  // once the export is in
        int done = 0;
        int total = 1;
        bool alreadyRead = false;  // answered at the next update
    };
    struct Read {
        int request = 0;
        std::shared_ptr<LoadedExport> loaded;
        bool last = false;  // the run's last export
    };

    void startRun();
    void schedule(bool on);
    void exportArrived(Read& read);
    // One more part done: the progress goes out; the last drops the request.
    void stepDone(int request);
    void unscheduleWhenIdle();

    bool m_bDetached = false;
    int m_nextRequest = 0;
    std::map<int, Request> m_requests;
    std::vector<std::pair<int, std::shared_ptr<LoadedExport>>> m_waiting;  // not yet given to a run
    WorkerThread m_worker;
    MessageList<Read> m_read;
    std::vector<int> m_droppedSheets;
    bool m_bRunning = false;
};

}  // namespace detail
}  // namespace extension
}  // namespace cocos2d
