// The main-thread side of a worker run (downloads, zip extraction): the
// worker posts (type, value) messages, the pump hands every message queued
// before a frame to their sender in that frame, in posting order, and the
// sender calls its script handler with them.
#pragma once

#include <chrono>

#include "engine/CCObject.h"
#include "host/message_list.h"

namespace host_pump {

// Scheduled every frame from its construction until its destruction. A run's
// last message first ends the run (so a handler may start the next one) and
// afterwards drops the retain the run took, which may destroy the sender.
// The sender declares the pump a friend for finishRun.
template <class Sender, class Message>
class RunPump : public cocos2d::CCObject {
public:
    RunPump() { scheduleUpdates(this, true); }
    ~RunPump() override { scheduleUpdates(this, false); }

    // Any thread.
    void sendMessage(const Message& message) { m_messages.post(message); }

    // A frame: what was queued before it, all of it. Messages posted while
    // these are handed out (a handler that starts the next run) wait for the
    // next frame.
    void update(float) override {
        std::deque<Message> batch = m_messages.takeAll();
        // The pump belongs to its one sender: hold it until the batch is
        // through, whatever a handler or the run's end releases.
        Sender* owner = nullptr;
        for (const Message& message : batch) {
            Sender* sender = message.sender;
            if (!sender) continue;
            if (!owner) {
                owner = sender;
                owner->retain();
            }
            if (message.last) sender->finishRun();
            sender->onMessage(message.type, message.value);
            if (message.last) sender->release();
        }
        if (owner) owner->release();  // may destroy the sender and this pump
    }

    // Block until a message is queued, or until the run's last one is; false
    // when `limit` passes first. For callers that turn the frames
    // themselves: tests and benchmarks.
    bool waitForMessage(std::chrono::milliseconds limit) {
        return m_messages.waitUntil(limit, [](const std::deque<Message>& queued) { return !queued.empty(); });
    }
    bool waitForLastMessage(std::chrono::milliseconds limit) {
        return m_messages.waitUntil(limit, [](const std::deque<Message>& queued) {
            for (const Message& m : queued) {
                if (m.last) return true;
            }
            return false;
        });
    }

private:
    MessageList<Message> m_messages;
};

// Schedules, or unschedules, the per-frame update of a pump.
void scheduleUpdates(cocos2d::CCObject* pump, bool on);

// Calls a script handler with (type, value); nothing without a handler or a
// script engine.
void callHandler(int handler, int type, int value);

// Gives a handler back to the script engine and empties it.
void releaseHandler(int& handler);

}  // namespace host_pump
