#include "host/run_pump.h"

#include "engine/CCArray.h"
#include "engine/CCDirector.h"
#include "engine/CCInteger.h"
#include "engine/CCScheduler.h"
#include "engine/CCScriptSupport.h"

using namespace cocos2d;

namespace host_pump {

void scheduleUpdates(CCObject* pump, bool on) {
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    if (on) {
        scheduler->scheduleUpdateForTarget(pump, 0, false);
    } else {
        scheduler->unscheduleUpdateForTarget(pump);
    }
}

void callHandler(int handler, int type, int value) {
    if (handler <= 0) return;
    CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine();
    if (!engine) return;
    CCArray* args = CCArray::createWithCapacity(2);
    args->addObject(CCInteger::create(type));
    args->addObject(CCInteger::create(value));
    engine->executeEventWithArgs(handler, args);
}

void releaseHandler(int& handler) {
    if (handler == 0) return;
    if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine()) {
        engine->removeScriptHandler(handler);
    }
    handler = 0;
}

}  // namespace host_pump
