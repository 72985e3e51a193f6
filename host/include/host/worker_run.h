// The one shape of the host's asynchronous services, on the engine's worker
// pieces: work on a thread of its own that posts (type, value) messages, and
// a main-thread pump that hands every message queued before a frame to its
// service in that frame, in posting order. Downloads, zip extraction and
// HTTP transfers are runs of this shape; the remote log's poster uses the
// same thread.
#pragma once

#include <chrono>
#include <functional>

#include "engine/CCObject.h"
#include "engine/worker_thread.h"

namespace host {

// The engine's worker pieces: a thread joined before it is dropped, and the
// list its messages travel by.
using cocos2d::MessageList;
using cocos2d::WorkerThread;

// What a worker tells the main thread. The run's last message ends the run.
struct WorkerMessage {
    int type = 0;
    int value = 0;
    bool last = false;
};

class WorkerRun;

// The main-thread side of a service's runs: scheduled every frame from its
// opening until the service goes, it hands the service what was queued
// before each frame. Messages posted while a batch is handed out (by a
// handler that starts the next run) wait for the next frame.
class WorkerPump : public cocos2d::CCObject {
public:
    void update(float) override;

    // Block until a message is queued, or until the run's last one is; false
    // when `limit` passes first. For callers that turn the frames
    // themselves: tests and benchmarks.
    bool waitForMessage(std::chrono::milliseconds limit);
    bool waitForLastMessage(std::chrono::milliseconds limit);

private:
    friend class WorkerRun;
    explicit WorkerPump(WorkerRun* run);
    ~WorkerPump() override;

    WorkerRun* m_run;  // the service; null once it has gone
    MessageList<WorkerMessage> m_messages;
};

// An engine object whose work runs on a worker thread, one run at a time.
// The object keeps itself alive (retained) from a run's start until the
// run's last message has been handled on the main thread; the worker is
// joined and the run over before that message is handled, so its handler
// may start the next run.
class WorkerRun : public cocos2d::CCObject {
public:
    ~WorkerRun() override;

    // The pump; null until it is opened.
    WorkerPump* getHelper() const { return m_pump; }
    bool isRunning() const { return m_running; }

protected:
    WorkerRun() = default;

    // Schedules the pump from now on; a run's start opens it at the latest.
    // Pumps scheduled in one frame hand out their messages in the order they
    // were opened.
    void openPump();

    // Starts a run (none may last) and runs `work` on a worker thread. False
    // when the system gives no thread: the run is on all the same, and the
    // caller posts its last message.
    bool startRun(std::function<void()> work);
    // Starts a run with no worker: the caller posts its only message.
    void startRunWithoutWorker();

    // Any thread: queues a message of the run.
    void post(int type, int value, bool last = false);

    // Main thread: each message of a run, in posting order.
    virtual void onMessage(int type, int value) = 0;

private:
    friend class WorkerPump;
    void deliver(const WorkerMessage& message);

    WorkerPump* m_pump = nullptr;
    WorkerThread m_worker;
    bool m_running = false;
};

}  // namespace host
