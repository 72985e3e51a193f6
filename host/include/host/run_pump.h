// The main-thread side of a worker run (downloads, zip extraction): the
// worker posts (type, value) messages, the pump hands at most one per frame to
// their sender, and the sender calls its script handler with them.
#pragma once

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

    void update(float) override {
        Message message;
        if (!m_messages.take(message) || !message.sender) return;
        Sender* sender = message.sender;
        if (message.last) sender->finishRun();
        sender->onMessage(message.type, message.value);
        if (message.last) sender->release();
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
