// A pomelo client as callers hold it, and a recorder of everything its
// transport thread reports, for the test thread to wait on.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "pomelo/pomelo.h"

namespace client_testing {

using namespace std::chrono_literals;

struct Event {
    int ev;
    std::string arg1;
    std::string arg2;
};

struct Response {
    std::string route;
    int rc;
    std::string body;
};

struct Recorder {
    std::mutex m;
    std::condition_variable cv;
    std::vector<Event> events;
    std::vector<Response> responses;

    template <class Pred>
    bool waitFor(Pred pred, std::chrono::milliseconds limit = 20s) {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, limit, [&] { return pred(); });
    }
    bool waitEvent(int ev, std::chrono::milliseconds limit = 20s) {
        return waitFor([&] { return hasEvent(ev); }, limit);
    }
    bool hasEvent(int ev) {
        for (const Event& e : events) {
            if (e.ev == ev) return true;
        }
        return false;
    }
    std::vector<int> eventNumbers() {
        std::lock_guard<std::mutex> lock(m);
        std::vector<int> out;
        for (const Event& e : events) out.push_back(e.ev);
        return out;
    }
};

inline void onEvent(pc_client_t*, int ev, void* ex, const char* a1, const char* a2) {
    auto r = static_cast<Recorder*>(ex);
    std::lock_guard<std::mutex> lock(r->m);
    r->events.push_back(Event{ev, a1 ? a1 : "", a2 ? a2 : ""});
    r->cv.notify_all();
}

inline void onResponse(const pc_request_t* req, int rc, const char* resp) {
    auto r = static_cast<Recorder*>(pc_request_ex_data(req));
    std::lock_guard<std::mutex> lock(r->m);
    r->responses.push_back(Response{pc_request_route(req), rc, resp ? resp : ""});
    r->cv.notify_all();
}

// A client in memory of pc_client_size() bytes, as callers hold it.
class TestClient {
public:
    explicit TestClient(pc_client_config_t cfg) : mem_(pc_client_size() / sizeof(std::max_align_t) + 1) {
        client_ = reinterpret_cast<pc_client_t*>(mem_.data());
        init_ = pc_client_init(client_, nullptr, &cfg);
        if (init_ == PC_RC_OK) handler_ = pc_client_add_ev_handler(client_, onEvent, &rec, nullptr);
    }
    ~TestClient() {
        if (init_ == PC_RC_OK) {
            pc_client_disconnect(client_);
            pc_client_cleanup(client_);
        }
    }
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    pc_client_t* get() { return client_; }
    int request(const char* route, const char* msg, int timeout = 10) {
        return pc_request_with_timeout(client_, route, msg, &rec, timeout, onResponse);
    }
    int state() { return pc_client_state(client_); }
    int initResult() const { return init_; }

    Recorder rec;

private:
    std::vector<std::max_align_t> mem_;  // aligned, more than pc_client_size() bytes
    pc_client_t* client_;
    int init_ = PC_RC_ERROR;
    int handler_ = -1;
};

}  // namespace client_testing
