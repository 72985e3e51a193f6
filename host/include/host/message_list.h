// The mutex-guarded list between a worker thread that posts messages and the
// main-thread pump that takes them, in posting order.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace host_pump {

template <class Message>
class MessageList {
public:
    void post(Message message) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            messages_.push_back(std::move(message));
        }
        posted_.notify_all();
    }

    // Takes every message queued so far, oldest first.
    std::deque<Message> takeAll() {
        std::deque<Message> out;
        std::lock_guard<std::mutex> lock(mutex_);
        out.swap(messages_);
        return out;
    }

    // Blocks until ready(the queued messages) holds; false when `limit`
    // passes first.
    template <class Ready>
    bool waitUntil(std::chrono::milliseconds limit, Ready ready) {
        std::unique_lock<std::mutex> lock(mutex_);
        return posted_.wait_for(lock, limit, [&] { return ready(messages_); });
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<Message> messages_;
};

}  // namespace host_pump
