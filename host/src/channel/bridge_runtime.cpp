#include "channel/bridge_runtime.h"

#include <utility>

#include "engine/CCDirector.h"
#include "engine/CCScheduler.h"

namespace host {

namespace {

// One call after a delay: the scheduler holds the object until it has fired.
class DelayedCall : public cocos2d::CCObject {
public:
    explicit DelayedCall(std::function<void()> call) : m_call(std::move(call)) {}
    void fire(float) { m_call(); }

private:
    std::function<void()> m_call;
};

}  // namespace

void callAfter(float seconds, std::function<void()> call) {
    DelayedCall* delayed = new DelayedCall(std::move(call));
    cocos2d::CCDirector::sharedDirector()->getScheduler()->scheduleSelector(schedule_selector(DelayedCall::fire),
                                                                            delayed, 0.0f, 0, seconds, false);
    delayed->release();  // the scheduler keeps it until it has fired
}

}  // namespace host
