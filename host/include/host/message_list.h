// The mutex-guarded list between a worker thread that posts messages and the
// main-thread pump that takes them one at a time, in posting order.
#pragma once

#include <deque>
#include <mutex>
#include <utility>

namespace host_pump {

template <class Message>
class MessageList {
public:
    void post(Message message) {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.push_back(std::move(message));
    }
    // Takes the oldest message; false when there is none.
    bool take(Message& out) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (messages_.empty()) return false;
        out = std::move(messages_.front());
        messages_.pop_front();
        return true;
    }

private:
    std::mutex mutex_;
    std::deque<Message> messages_;
};

}  // namespace host_pump
