#include "engine/worker_thread.h"

#include <system_error>

namespace cocos2d {

bool WorkerThread::start(std::function<void()> work) {
    join();
    try {
        m_thread = std::thread(std::move(work));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void WorkerThread::join() {
    if (m_thread.joinable()) m_thread.join();
}

}  // namespace cocos2d
