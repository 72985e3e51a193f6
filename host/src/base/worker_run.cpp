#include "host/worker_run.h"

#include "engine/CCDirector.h"
#include "engine/CCScheduler.h"

namespace host {

namespace {

cocos2d::CCScheduler* scheduler() { return cocos2d::CCDirector::sharedDirector()->getScheduler(); }

}  // namespace

// ---- WorkerPump --------------------------------------------------------------

WorkerPump::WorkerPump(WorkerRun* run) : m_run(run) { scheduler()->scheduleUpdateForTarget(this, 0, false); }

WorkerPump::~WorkerPump() { scheduler()->unscheduleUpdateForTarget(this); }

void WorkerPump::update(float) {
    std::deque<WorkerMessage> batch = m_messages.takeAll();
    if (batch.empty() || !m_run) return;
    // Hold the service until the batch is through, whatever a handler or the
    // run's end releases.
    WorkerRun* run = m_run;
    run->retain();
    for (const WorkerMessage& message : batch) run->deliver(message);
    run->release();  // may destroy the service and this pump
}

bool WorkerPump::waitForMessage(std::chrono::milliseconds limit) {
    return m_messages.waitUntil(limit, [](const std::deque<WorkerMessage>& queued) { return !queued.empty(); });
}

bool WorkerPump::waitForLastMessage(std::chrono::milliseconds limit) {
    return m_messages.waitUntil(limit, [](const std::deque<WorkerMessage>& queued) {
        for (const WorkerMessage& m : queued) {
            if (m.last) return true;
        }
        return false;
    });
}

// ---- WorkerRun ---------------------------------------------------------------

WorkerRun::~WorkerRun() {
    // Only reachable once a run has ended (a run retains until then).
    m_worker.join();
    if (m_pump) {
        m_pump->m_run = nullptr;
        // The scheduler holds the pump while its update is scheduled.
        scheduler()->unscheduleUpdateForTarget(m_pump);
        m_pump->release();
    }
}

void WorkerRun::openPump() {
    if (!m_pump) m_pump = new WorkerPump(this);
}

bool WorkerRun::startRun(std::function<void()> work) {
    startRunWithoutWorker();
    return m_worker.start(std::move(work));
}

void WorkerRun::startRunWithoutWorker() {
    openPump();
    m_running = true;
    retain();  // until the last message has been handled
}

void WorkerRun::post(int type, int value, bool last) {
    WorkerMessage message;
    message.type = type;
    message.value = value;
    message.last = last;
    m_pump->m_messages.post(message);
}

void WorkerRun::deliver(const WorkerMessage& message) {
    if (message.last) {
        m_worker.join();  // it has posted its last message
        m_running = false;
    }
    onMessage(message.type, message.value);
    if (message.last) release();  // the run's retain; may destroy this object
}

}  // namespace host
