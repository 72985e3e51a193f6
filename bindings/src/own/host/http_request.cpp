// CCHTTPRequest in the first unit's own block.
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "host/CCHTTPRequest.h"
#include "script_handler_calls.h"

using bindings::Args;
using cocos2d::extra::CCHTTPRequest;

namespace {

constexpr const char* kType = "CCHTTPRequest";

CCHTTPRequest* self(lua_State* L, const char* name) { return bindings::toSelf<CCHTTPRequest>(L, name); }

int tolua_Cocos2d_CCHTTPRequest_createWithUrlLua00(lua_State* L) {
    Args args(L);
    if (!args.cls(kType).function().text().optNumber().end()) return args.raise("createWithUrlLua");
    const int handler = bindings::toHandler(L, 2);
    const char* url = bindings::toText(L, 3);
    const int method = bindings::toInt(L, 4, cocos2d::extra::kCCHTTPRequestMethodGET);
    return bindings::pushObject(L, CCHTTPRequest::createWithUrlLua(handler, url, method), kType);
}

int tolua_Cocos2d_CCHTTPRequest_setRequestUrl00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).text().end()) return args.raise("setRequestUrl");
    self(L, "setRequestUrl")->setRequestUrl(bindings::toText(L, 2));
    return 0;
}

int tolua_Cocos2d_CCHTTPRequest_getRequestUrl00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).end()) return args.raise("getRequestUrl");
    return bindings::push(L, self(L, "getRequestUrl")->getRequestUrl());
}

int tolua_Cocos2d_CCHTTPRequest_addRequestHeader00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).text().end()) return args.raise("addRequestHeader");
    self(L, "addRequestHeader")->addRequestHeader(bindings::toText(L, 2));
    return 0;
}

int tolua_Cocos2d_CCHTTPRequest_addPOSTValue00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).text().text().end()) return args.raise("addPOSTValue");
    CCHTTPRequest* request = self(L, "addPOSTValue");
    request->addPOSTValue(bindings::toText(L, 2), bindings::toText(L, 3));
    return 0;
}

int tolua_Cocos2d_CCHTTPRequest_setPOSTData00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).text().end()) return args.raise("setPOSTData");
    self(L, "setPOSTData")->setPOSTData(bindings::toText(L, 2));
    return 0;
}

int tolua_Cocos2d_CCHTTPRequest_setCookieString00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).text().end()) return args.raise("setCookieString");
    self(L, "setCookieString")->setCookieString(bindings::toText(L, 2));
    return 0;
}

int tolua_Cocos2d_CCHTTPRequest_getCookieString00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).end()) return args.raise("getCookieString");
    return bindings::push(L, self(L, "getCookieString")->getCookieString());
}

int tolua_Cocos2d_CCHTTPRequest_setAcceptEncoding00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).number().end()) return args.raise("setAcceptEncoding");
    CCHTTPRequest* request = self(L, "setAcceptEncoding");
    request->setAcceptEncoding(bindings::toInt(L, 2));
    return 0;
}

int tolua_Cocos2d_CCHTTPRequest_setTimeout00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).number().end()) return args.raise("setTimeout");
    CCHTTPRequest* request = self(L, "setTimeout");
    request->setTimeout(bindings::toInt(L, 2));
    return 0;
}

int tolua_Cocos2d_CCHTTPRequest_start00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).end()) return args.raise("start");
    return bindings::push(L, self(L, "start")->start());
}

int tolua_Cocos2d_CCHTTPRequest_cancel00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).end()) return args.raise("cancel");
    self(L, "cancel")->cancel();
    return 0;
}

int tolua_Cocos2d_CCHTTPRequest_getState00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).end()) return args.raise("getState");
    return bindings::push(L, self(L, "getState")->getState());
}

int tolua_Cocos2d_CCHTTPRequest_getResponseStatusCode00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).end()) return args.raise("getResponseStatusCode");
    return bindings::push(L, self(L, "getResponseStatusCode")->getResponseStatusCode());
}

int tolua_Cocos2d_CCHTTPRequest_getResponseHeadersString00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).end()) return args.raise("getResponseHeadersString");
    return bindings::push(L, self(L, "getResponseHeadersString")->getResponseHeadersString());
}

int tolua_Cocos2d_CCHTTPRequest_getResponseString00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).end()) return args.raise("getResponseString");
    return bindings::push(L, self(L, "getResponseString")->getResponseString());
}

// Every byte of the body as one string, on the calling stack (a coroutine's
// own when called from one).
int tolua_Cocos2d_CCHTTPRequest_getResponseDataLua00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).end()) return args.raise("getResponseDataLua");
    CCHTTPRequest* request = self(L, "getResponseDataLua");
    lua_pushlstring(L, request->getResponseData(), request->getResponseDataLength());
    return 1;
}

int tolua_Cocos2d_CCHTTPRequest_writeResponseDataToFile00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).text().end()) return args.raise("writeResponseDataToFile");
    CCHTTPRequest* request = self(L, "writeResponseDataToFile");
    return bindings::push(L, request->writeResponseDataToFile(bindings::toText(L, 2)));
}

}  // namespace

namespace bindings {

void openCCHTTPRequest(lua_State* L) {
    bindings::installHostScriptCalls();  // a request reports to its handler as one table
    tolua_cclass(L, kType, kType, "CCObject", nullptr);
    tolua_beginmodule(L, kType);
    tolua_function(L, "createWithUrlLua", tolua_Cocos2d_CCHTTPRequest_createWithUrlLua00);
    tolua_function(L, "setRequestUrl", tolua_Cocos2d_CCHTTPRequest_setRequestUrl00);
    tolua_function(L, "getRequestUrl", tolua_Cocos2d_CCHTTPRequest_getRequestUrl00);
    tolua_function(L, "addRequestHeader", tolua_Cocos2d_CCHTTPRequest_addRequestHeader00);
    tolua_function(L, "addPOSTValue", tolua_Cocos2d_CCHTTPRequest_addPOSTValue00);
    tolua_function(L, "setPOSTData", tolua_Cocos2d_CCHTTPRequest_setPOSTData00);
    tolua_function(L, "setCookieString", tolua_Cocos2d_CCHTTPRequest_setCookieString00);
    tolua_function(L, "getCookieString", tolua_Cocos2d_CCHTTPRequest_getCookieString00);
    tolua_function(L, "setAcceptEncoding", tolua_Cocos2d_CCHTTPRequest_setAcceptEncoding00);
    tolua_function(L, "setTimeout", tolua_Cocos2d_CCHTTPRequest_setTimeout00);
    tolua_function(L, "start", tolua_Cocos2d_CCHTTPRequest_start00);
    tolua_function(L, "cancel", tolua_Cocos2d_CCHTTPRequest_cancel00);
    tolua_function(L, "getState", tolua_Cocos2d_CCHTTPRequest_getState00);
    tolua_function(L, "getResponseStatusCode", tolua_Cocos2d_CCHTTPRequest_getResponseStatusCode00);
    tolua_function(L, "getResponseHeadersString", tolua_Cocos2d_CCHTTPRequest_getResponseHeadersString00);
    tolua_function(L, "getResponseString", tolua_Cocos2d_CCHTTPRequest_getResponseString00);
    tolua_function(L, "getResponseDataLua", tolua_Cocos2d_CCHTTPRequest_getResponseDataLua00);
    tolua_function(L, "writeResponseDataToFile", tolua_Cocos2d_CCHTTPRequest_writeResponseDataToFile00);
    tolua_endmodule(L);
}

}  // namespace bindings
