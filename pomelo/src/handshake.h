// The handshake: the client's request, the server's answer and the cache of
// the answer's dictionary and protos, so that a server that sees matching
// versions may leave them out.
//
// The cache holds the handshake's JSON text with the effective "sys":
// {"code":200,"sys":{"heartbeat":..,"useDict":..,"dict":{..},"dictVersion":..,
//  "useProto":..,"protos":{"server":..,"client":..,"version":..}}}
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "json_ptr.h"
#include "protobuf.h"

namespace pomelo {

struct Session {
    int heartbeat = 0;  // seconds; 0: no heartbeats
    std::unordered_map<std::string, uint16_t> routeToCode;
    std::unordered_map<uint16_t, std::string> codeToRoute;
    ProtoSet serverProtos;  // bodies from the server
    ProtoSet clientProtos;  // bodies to the server
};

// The request body. cache may be null; user is a JSON object or null.
std::string buildHandshake(const std::string& platform, const json_t* cache, const json_t* user);

enum class HandshakeResult { Ok, Refused, Malformed };

// Reads the server's answer. When it brings a dictionary or protos, newCache
// receives the text to store; otherwise it is left empty.
HandshakeResult parseHandshake(const std::string& body, const json_t* cache, Session& out, std::string& newCache);

}  // namespace pomelo
