#include "channel/bridge_runtime.h"

#include <utility>

#include "engine/CCArray.h"
#include "engine/CCDirector.h"
#include "engine/CCInteger.h"
#include "engine/CCScheduler.h"
#include "engine/CCScriptSupport.h"
#include "engine/CCString.h"

namespace host {
namespace detail {

namespace {

cocos2d::CCScriptEngineProtocol* scriptEngine() {
    return cocos2d::CCScriptEngineManager::sharedManager()->getScriptEngine();
}

// One call after a delay: the scheduler holds the object until it has fired.
class DelayedCall : public cocos2d::CCObject {
public:
    explicit DelayedCall(std::function<void()> call) : m_call(std::move(call)) {}
    void fire(float) { m_call(); }

private:
    std::function<void()> m_call;
};

}  // namespace

void releaseScriptHandler(int handler) {
    if (cocos2d::CCScriptEngineProtocol* engine = scriptEngine()) engine->removeScriptHandler(handler);
}

void callScriptHandler(int handler, int code, const char* text) {
    cocos2d::CCScriptEngineProtocol* engine = scriptEngine();
    if (!engine) return;
    cocos2d::CCArray* args = cocos2d::CCArray::createWithCapacity(2);
    args->addObject(cocos2d::CCInteger::create(code));
    args->addObject(cocos2d::CCString::create(text ? text : ""));
    engine->executeEventWithArgs(handler, args);
}

void callAfter(float seconds, std::function<void()> call) {
    DelayedCall* delayed = new DelayedCall(std::move(call));
    cocos2d::CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(DelayedCall::fire), delayed, 0.0f, 0, seconds, false);
    delayed->release();  // the scheduler keeps it until it has fired
}

}  // namespace detail
}  // namespace host
