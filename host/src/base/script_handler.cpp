#include "host/script_handler.h"

#include "engine/CCArray.h"
#include "engine/CCInteger.h"
#include "engine/CCString.h"

namespace host {

namespace {

ScriptHandler::TableEventCaller s_tableEventCaller = nullptr;

}  // namespace

void ScriptHandler::installTableEventCaller(TableEventCaller caller) { s_tableEventCaller = caller; }

void ScriptHandler::call(std::initializer_list<Arg> args) const {
    if (!engine()) return;
    // Held for the call only, not by the autorelease pool: a burst of calls
    // between two frames (a pumped server link) leaves nothing behind.
    cocos2d::CCArray* list = new cocos2d::CCArray();
    list->initWithCapacity(static_cast<unsigned int>(args.size()));
    for (const Arg& arg : args) {
        cocos2d::CCObject* value = arg.m_text ? static_cast<cocos2d::CCObject*>(new cocos2d::CCString(arg.m_text))
                                              : new cocos2d::CCInteger(arg.m_number);
        list->addObject(value);
        value->release();
    }
    executeEventWithArgs(list);
    list->release();
}

void ScriptHandler::call(const TableEvent& event) const {
    cocos2d::CCScriptEngineProtocol* issuer = engine();
    if (!issuer || !s_tableEventCaller) return;
    s_tableEventCaller(issuer, get(), event);
}

}  // namespace host
