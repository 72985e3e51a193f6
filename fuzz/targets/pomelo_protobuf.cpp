// Protobuf bodies as the server sends them. The input is the proto
// descriptions (JSON), a NUL, a route, a NUL, then the body; descriptions
// that do not parse give way to the test server's own. Whatever decodes is
// encoded again and decodes again.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "protobuf.h"

using namespace pomelo;

namespace {

const char kServerProtos[] =
    R"({"connector.entryHandler.proto":{"id":{"option":"required","type":"uInt32","tag":1},)"
    R"("name":{"option":"required","type":"string","tag":2},"delta":{"option":"optional","type":"sInt32","tag":3},)"
    R"("nums":{"option":"repeated","type":"uInt32","tag":4},"ratio":{"option":"optional","type":"double","tag":5},)"
    R"("items":{"option":"repeated","type":"Item","tag":6},"__messages":{"Item":{"key":{"option":"required",)"
    R"("type":"string","tag":1},"weight":{"option":"optional","type":"float","tag":2},"__messages":{},)"
    R"("__tags":{"1":"key","2":"weight"}}},"__tags":{"1":"id","2":"name","3":"delta","4":"nums","5":"ratio",)"
    R"("6":"items"}},"onProto":{"text":{"option":"required","type":"string","tag":1},"values":{"option":)"
    R"("repeated","type":"sInt32","tag":2},"__messages":{},"__tags":{"1":"text","2":"values"}}})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parts = fuzz_support::split(data, size, '\0', 3);
    if (parts.size() < 3) return 0;
    JsonPtr protos = jsonParse(std::string(parts[0]));
    if (!json_is_object(protos.get())) protos = jsonParse(kServerProtos);
    const ProtoSet set(std::move(protos));
    const std::string route(parts[1]);
    const JsonPtr decoded = set.decode(route, parts[2].data(), parts[2].size());
    if (!decoded) return 0;
    std::string encoded;
    if (set.encode(route, decoded.get(), encoded)) set.decode(route, encoded.data(), encoded.size());
    return 0;
}
