#include "host/script_handler.h"

#include "engine/CCArray.h"
#include "engine/CCInteger.h"
#include "engine/CCScriptSupport.h"
#include "engine/CCString.h"

namespace host {

namespace {

ScriptHandler::TableEventCaller s_tableEventCaller = nullptr;

cocos2d::CCScriptEngineProtocol* scriptEngine() {
    return cocos2d::CCScriptEngineManager::sharedManager()->getScriptEngine();
}

}  // namespace

void ScriptHandler::installTableEventCaller(TableEventCaller caller) { s_tableEventCaller = caller; }

void ScriptHandler::reset(int handler) {
    if (m_handler != 0) {
        if (cocos2d::CCScriptEngineProtocol* engine = scriptEngine()) engine->removeScriptHandler(m_handler);
    }
    m_handler = handler;
}

void ScriptHandler::call(std::initializer_list<Arg> args) const {
    if (m_handler <= 0) return;
    cocos2d::CCScriptEngineProtocol* engine = scriptEngine();
    if (!engine) return;
    cocos2d::CCArray* list = cocos2d::CCArray::createWithCapacity(static_cast<unsigned int>(args.size()));
    for (const Arg& arg : args) {
        if (arg.m_text) {
            list->addObject(cocos2d::CCString::create(arg.m_text));
        } else {
            list->addObject(cocos2d::CCInteger::create(arg.m_number));
        }
    }
    engine->executeEventWithArgs(m_handler, list);
}

void ScriptHandler::call(const TableEvent& event) const {
    if (m_handler <= 0 || !s_tableEventCaller) return;
    s_tableEventCaller(m_handler, event);
}

}  // namespace host
