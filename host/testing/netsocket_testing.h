// Reaches into the one CNetWorkSocket instance, whose friend this is: resets
// it between tests and reads its queues.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "host/CNetWorkSocket.h"

struct CNetWorkSocketTesting {
    using Delivery = std::pair<std::string, std::string>;

    static void reset(CNetWorkSocket* s) {
        s->disconnect();
        s->registerScriptRequstCallbackHandler(0);
        std::lock_guard<std::mutex> a(CNetWorkSocket::request_queue_mutex);
        std::lock_guard<std::mutex> b(CNetWorkSocket::reponse_queue_mutex);
        s->incoming_.clear();
        s->outgoing_.clear();
    }
    static std::vector<Delivery> outgoing(CNetWorkSocket* s) {
        std::lock_guard<std::mutex> lock(CNetWorkSocket::request_queue_mutex);
        std::vector<Delivery> out;
        for (auto& d : s->outgoing_) out.emplace_back(d.route, d.msg);
        return out;
    }
    static std::vector<Delivery> incoming(CNetWorkSocket* s) {
        std::lock_guard<std::mutex> lock(CNetWorkSocket::reponse_queue_mutex);
        std::vector<Delivery> out;
        for (auto& d : s->incoming_) out.emplace_back(d.route, d.msg);
        return out;
    }
    static int handler(CNetWorkSocket* s) { return s->handler_.get(); }
    static pc_client_t* client(CNetWorkSocket* s) { return s->client_.get(); }
};
