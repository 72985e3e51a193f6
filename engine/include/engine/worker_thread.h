// The one shape of work off the main thread: a thread of its own that posts
// messages to a mutex-guarded list, and a main-thread pump (scheduled every
// frame while there is work) that takes what was posted before each frame
// and hands it on in posting order. The texture cache's loading and the
// host's downloads, extractions and transfers are built from these.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace cocos2d {

// A thread, joined before it is dropped.
class WorkerThread {
public:
    WorkerThread() = default;
    ~WorkerThread() { join(); }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Runs `work` on a new thread (joining the last one first). False when
    // the system gives no thread: `work` is not run.
    bool start(std::function<void()> work);
    // Waits until the thread has ended; at once when there is none.
    void join();
    bool joinable() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
};

// The mutex-guarded list between a thread that posts messages and one that
// takes them, in posting order.
template <class Message>
class MessageList {
public:
    void post(Message message) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_messages.push_back(std::move(message));
        }
        m_posted.notify_all();
    }

    // Takes every message queued so far, oldest first.
    std::deque<Message> takeAll() {
        std::deque<Message> out;
        std::lock_guard<std::mutex> lock(m_mutex);
        out.swap(m_messages);
        return out;
    }

    // Blocks until ready(the queued messages) holds; false when `limit`
    // passes first.
    template <class Ready>
    bool waitUntil(std::chrono::milliseconds limit, Ready ready) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_posted.wait_for(lock, limit, [&] { return ready(m_messages); });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<Message> m_messages;
};

}  // namespace cocos2d
