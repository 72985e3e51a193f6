// Owning handle for Jansson values.
#pragma once

#include <jansson.h>

#include <memory>
#include <string>

namespace pomelo {

struct JsonDecref {
    void operator()(json_t* j) const { json_decref(j); }
};
using JsonPtr = std::unique_ptr<json_t, JsonDecref>;

inline JsonPtr jsonParse(const std::string& text) {
    return JsonPtr(json_loadb(text.data(), text.size(), JSON_DECODE_ANY, nullptr));
}

inline std::string jsonDump(const json_t* j) {
    std::string out;
    char* s = json_dumps(j, JSON_COMPACT | JSON_ENCODE_ANY);
    if (s != nullptr) {
        out = s;
        free(s);
    }
    return out;
}

}  // namespace pomelo
