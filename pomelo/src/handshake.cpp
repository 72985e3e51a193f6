#include "handshake.h"

namespace pomelo {
namespace {

constexpr json_int_t kCodeOk = 200;

const json_t* cachedSys(const json_t* cache) { return json_object_get(cache, "sys"); }

bool fillDict(const json_t* dict, Session& out) {
    const char* route;
    json_t* code;
    json_object_foreach(const_cast<json_t*>(dict), route, code) {
        if (!json_is_integer(code)) return false;
        json_int_t c = json_integer_value(code);
        if (c < 0 || c > 0xFFFF) return false;
        out.routeToCode[route] = static_cast<uint16_t>(c);
        out.codeToRoute[static_cast<uint16_t>(c)] = route;
    }
    return true;
}

}  // namespace

std::string buildHandshake(const std::string& platform, const json_t* cache, const json_t* user) {
    JsonPtr sys(json_object());
    json_object_set_new(sys.get(), "type", json_string(platform.c_str()));
    json_object_set_new(sys.get(), "version", json_string("0.1.0"));
    const json_t* csys = cachedSys(cache);
    if (json_t* dv = json_object_get(csys, "dictVersion")) {
        json_object_set(sys.get(), "dictVersion", dv);
    }
    if (json_t* pv = json_object_get(json_object_get(csys, "protos"), "version")) {
        json_object_set(sys.get(), "protoVersion", pv);
    }
    JsonPtr root(json_object());
    json_object_set_new(root.get(), "sys", sys.release());
    json_object_set_new(root.get(), "user", json_is_object(user) ? json_deep_copy(user) : json_object());
    return jsonDump(root.get());
}

HandshakeResult parseHandshake(const std::string& body, const json_t* cache, Session& out, std::string& newCache) {
    newCache.clear();
    JsonPtr root = jsonParse(body);
    if (!json_is_object(root.get())) return HandshakeResult::Malformed;
    json_t* code = json_object_get(root.get(), "code");
    if (!json_is_integer(code)) return HandshakeResult::Malformed;
    if (json_integer_value(code) != kCodeOk) return HandshakeResult::Refused;

    json_t* sys = json_object_get(root.get(), "sys");
    if (sys != nullptr && !json_is_object(sys)) return HandshakeResult::Malformed;
    if (sys == nullptr) {
        json_object_set_new(root.get(), "sys", json_object());
        sys = json_object_get(root.get(), "sys");
    }
    const json_t* csys = cachedSys(cache);
    bool fresh = false;

    out = Session{};
    json_t* hb = json_object_get(sys, "heartbeat");
    if (json_is_number(hb)) {
        double s = json_number_value(hb);
        out.heartbeat = s > 0 && s < 86400 ? static_cast<int>(s) : 0;
    }

    if (json_is_true(json_object_get(sys, "useDict"))) {
        json_t* dict = json_object_get(sys, "dict");
        if (dict != nullptr) {
            fresh = true;
        } else {
            // Left out: the server accepted our cached version.
            dict = json_object_get(csys, "dict");
            if (dict != nullptr) {
                json_object_set(sys, "dict", dict);
                if (json_t* dv = json_object_get(csys, "dictVersion")) {
                    json_object_set(sys, "dictVersion", dv);
                }
            }
        }
        if (dict != nullptr && (!json_is_object(dict) || !fillDict(dict, out))) {
            return HandshakeResult::Malformed;
        }
    }

    if (json_is_true(json_object_get(sys, "useProto"))) {
        json_t* protos = json_object_get(sys, "protos");
        if (protos != nullptr) {
            fresh = true;
        } else {
            protos = json_object_get(csys, "protos");
            if (protos != nullptr) json_object_set(sys, "protos", protos);
        }
        if (protos != nullptr) {
            if (!json_is_object(protos)) return HandshakeResult::Malformed;
            json_t* s = json_object_get(protos, "server");
            json_t* c = json_object_get(protos, "client");
            if (json_is_object(s)) out.serverProtos = ProtoSet(JsonPtr(json_incref(s)));
            if (json_is_object(c)) out.clientProtos = ProtoSet(JsonPtr(json_incref(c)));
        }
    }

    if (fresh) {
        json_object_del(root.get(), "user");
        newCache = jsonDump(root.get());
    }
    return HandshakeResult::Ok;
}

}  // namespace pomelo
