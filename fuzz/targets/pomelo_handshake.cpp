// The server's handshake answer and the stored cache, both any text (the
// input cut at its first NUL). A fresh answer's new cache is accepted as a
// cache the next time, and the request built from a cache is JSON.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "handshake.h"

using namespace pomelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parts = fuzz_support::split(data, size, '\0', 2);
    const std::string body(parts[0]);
    const JsonPtr cache = parts.size() > 1 ? jsonParse(std::string(parts[1])) : nullptr;

    Session session;
    std::string newCache;
    const HandshakeResult result = parseHandshake(body, cache.get(), session, newCache);
    if (result != HandshakeResult::Ok && !newCache.empty()) fuzz_support::broken("a cache from a failed answer");
    if (!newCache.empty()) {
        const JsonPtr stored = jsonParse(newCache);
        if (!stored) fuzz_support::broken("the new cache is not JSON");
        Session again;
        std::string ignored;
        if (parseHandshake(body, stored.get(), again, ignored) != HandshakeResult::Ok)
            fuzz_support::broken("the answer fails with its own cache");
        if (!jsonParse(buildHandshake("linux", stored.get(), nullptr))) fuzz_support::broken("request");
    }
    if (!jsonParse(buildHandshake("linux", cache.get(), cache.get()))) fuzz_support::broken("request");
    return 0;
}
