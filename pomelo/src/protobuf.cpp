#include "protobuf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "message.h"

namespace pomelo {
namespace {

enum Wire { kVarint = 0, kFixed64 = 1, kLength = 2, kFixed32 = 5 };

struct Field {
    long long tag;
    const char* name;
    const char* option;
    const char* type;
};

bool isSimple(const char* type) {
    return std::strcmp(type, "uInt32") == 0 || std::strcmp(type, "sInt32") == 0 || std::strcmp(type, "int32") == 0 ||
           std::strcmp(type, "float") == 0 || std::strcmp(type, "double") == 0;
}

int wireOf(const char* type) {
    if (std::strcmp(type, "uInt32") == 0 || std::strcmp(type, "sInt32") == 0 || std::strcmp(type, "int32") == 0) {
        return kVarint;
    }
    if (std::strcmp(type, "double") == 0) return kFixed64;
    if (std::strcmp(type, "float") == 0) return kFixed32;
    return kLength;
}

bool isZigzag(const char* type) { return std::strcmp(type, "sInt32") == 0 || std::strcmp(type, "int32") == 0; }

// Fields of one message description, by tag.
std::vector<Field> fieldsOf(const json_t* proto) {
    std::vector<Field> fields;
    const char* key;
    json_t* value;
    json_object_foreach(const_cast<json_t*>(proto), key, value) {
        if (key[0] == '_' && key[1] == '_') continue;
        const char* option = json_string_value(json_object_get(value, "option"));
        const char* type = json_string_value(json_object_get(value, "type"));
        json_t* tag = json_object_get(value, "tag");
        if (option == nullptr || type == nullptr || !json_is_integer(tag)) continue;
        fields.push_back(Field{json_integer_value(tag), key, option, type});
    }
    std::sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.tag < b.tag; });
    return fields;
}

// A nested type is looked up in the enclosing description, then at the root.
const json_t* messageType(const json_t* root, const json_t* proto, const char* type) {
    const json_t* m = json_object_get(json_object_get(proto, "__messages"), type);
    if (json_is_object(m)) return m;
    std::string rootKey = std::string("message ") + type;
    m = json_object_get(root, rootKey.c_str());
    return json_is_object(m) ? m : nullptr;
}

class Encoder {
public:
    explicit Encoder(const json_t* root) : root_(root) {}

    bool message(const json_t* proto, const json_t* msg, std::string& out) {
        if (!json_is_object(msg)) return false;
        if (++depth_ > kMaxMessageDepth) return false;
        bool ok = fields(proto, msg, out);
        --depth_;
        return ok;
    }

private:
    bool fields(const json_t* proto, const json_t* msg, std::string& out) {
        for (const Field& f : fieldsOf(proto)) {
            const json_t* v = json_object_get(msg, f.name);
            bool present = v != nullptr && !json_is_null(v);
            if (std::strcmp(f.option, "repeated") == 0) {
                if (!present) continue;
                if (!json_is_array(v)) return false;
                size_t n = json_array_size(v);
                if (n == 0) continue;
                if (isSimple(f.type)) {
                    key(f, out);
                    appendVarint(n, out);
                    for (size_t i = 0; i < n; ++i) {
                        if (!value(proto, f.type, json_array_get(v, i), out)) return false;
                    }
                } else {
                    for (size_t i = 0; i < n; ++i) {
                        key(f, out);
                        if (!value(proto, f.type, json_array_get(v, i), out)) return false;
                    }
                }
            } else {
                if (!present) {
                    if (std::strcmp(f.option, "required") == 0) return false;
                    continue;
                }
                key(f, out);
                if (!value(proto, f.type, v, out)) return false;
            }
        }
        return true;
    }

    static void key(const Field& f, std::string& out) {
        appendVarint((uint64_t(f.tag) << 3) | uint64_t(wireOf(f.type)), out);
    }

    bool value(const json_t* proto, const char* type, const json_t* v, std::string& out) {
        if (std::strcmp(type, "uInt32") == 0) {
            if (!json_is_number(v)) return false;
            double d = json_number_value(v);
            // 2^64 itself is the first double out of range.
            if (!(d >= 0) || d >= 18446744073709551616.0) return false;
            appendVarint(json_is_integer(v) ? uint64_t(json_integer_value(v)) : uint64_t(d), out);
            return true;
        }
        if (isZigzag(type)) {
            if (!json_is_number(v)) return false;
            double d = json_number_value(v);
            if (!(d > -9.2e18 && d < 9.2e18)) return false;
            int64_t n = json_is_integer(v) ? int64_t(json_integer_value(v)) : int64_t(d);
            uint64_t z = n < 0 ? (uint64_t(-(n + 1)) << 1) + 1 : uint64_t(n) << 1;
            appendVarint(z, out);
            return true;
        }
        if (std::strcmp(type, "float") == 0) {
            if (!json_is_number(v)) return false;
            float f = static_cast<float>(json_number_value(v));
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
            return true;
        }
        if (std::strcmp(type, "double") == 0) {
            if (!json_is_number(v)) return false;
            double d = json_number_value(v);
            uint64_t bits;
            std::memcpy(&bits, &d, 8);
            for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
            return true;
        }
        if (std::strcmp(type, "string") == 0) {
            if (!json_is_string(v)) return false;
            size_t len = json_string_length(v);
            appendVarint(len, out);
            out.append(json_string_value(v), len);
            return true;
        }
        const json_t* sub = messageType(root_, proto, type);
        if (sub == nullptr) return false;
        std::string body;
        if (!message(sub, v, body)) return false;
        appendVarint(body.size(), out);
        out.append(body);
        return true;
    }

    const json_t* root_;
    int depth_ = 0;
};

class Decoder {
public:
    Decoder(const json_t* root, const unsigned char* data) : root_(root), p_(data) {}

    // Decodes [pos_, end) into obj.
    bool message(const json_t* proto, size_t end, json_t* obj) {
        if (++depth_ > kMaxMessageDepth) return false;
        bool ok = fields(proto, end, obj);
        --depth_;
        return ok;
    }

private:
    bool fields(const json_t* proto, size_t end, json_t* obj) {
        const json_t* tags = json_object_get(proto, "__tags");
        while (pos_ < end) {
            uint64_t k;
            if (!varint(end, k)) return false;
            std::string tag = std::to_string(k >> 3);
            const char* name = json_string_value(json_object_get(tags, tag.c_str()));
            const json_t* field = name ? json_object_get(proto, name) : nullptr;
            const char* option = json_string_value(json_object_get(field, "option"));
            const char* type = json_string_value(json_object_get(field, "type"));
            if (option == nullptr || type == nullptr) {
                if (!skip(end, int(k & 7))) return false;
                continue;
            }
            if (std::strcmp(option, "repeated") == 0) {
                json_t* arr = json_object_get(obj, name);
                if (!json_is_array(arr)) {
                    arr = json_array();
                    json_object_set_new(obj, name, arr);
                }
                if (isSimple(type)) {
                    uint64_t count;
                    if (!varint(end, count)) return false;
                    for (uint64_t i = 0; i < count; ++i) {
                        JsonPtr v = value(proto, type, end);
                        if (!v) return false;
                        json_array_append_new(arr, v.release());
                    }
                } else {
                    JsonPtr v = value(proto, type, end);
                    if (!v) return false;
                    json_array_append_new(arr, v.release());
                }
            } else {
                JsonPtr v = value(proto, type, end);
                if (!v) return false;
                json_object_set_new(obj, name, v.release());
            }
        }
        return pos_ == end;
    }

    bool varint(size_t end, uint64_t& out) {
        out = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (pos_ >= end) return false;
            uint8_t b = p_[pos_++];
            out |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return true;
        }
        return false;
    }

    bool skip(size_t end, int wire) {
        uint64_t n;
        switch (wire) {
            case kVarint:
                return varint(end, n);
            case kFixed64:
                n = 8;
                break;
            case kFixed32:
                n = 4;
                break;
            case kLength:
                if (!varint(end, n)) return false;
                break;
            default:
                return false;
        }
        if (end - pos_ < n) return false;
        pos_ += size_t(n);
        return true;
    }

    JsonPtr value(const json_t* proto, const char* type, size_t end) {
        if (std::strcmp(type, "uInt32") == 0) {
            uint64_t n;
            if (!varint(end, n)) return nullptr;
            return JsonPtr(json_integer(json_int_t(n)));
        }
        if (isZigzag(type)) {
            uint64_t z;
            if (!varint(end, z)) return nullptr;
            int64_t n = (z & 1) ? -int64_t(z >> 1) - 1 : int64_t(z >> 1);
            return JsonPtr(json_integer(n));
        }
        if (std::strcmp(type, "float") == 0 || std::strcmp(type, "double") == 0) {
            size_t width = type[0] == 'f' ? 4 : 8;
            if (end - pos_ < width) return nullptr;
            uint64_t bits = 0;
            for (size_t i = 0; i < width; ++i) bits |= uint64_t(p_[pos_ + i]) << (8 * i);
            pos_ += width;
            double d;
            if (width == 4) {
                uint32_t b32 = uint32_t(bits);
                float f;
                std::memcpy(&f, &b32, 4);
                d = f;
            } else {
                std::memcpy(&d, &bits, 8);
            }
            // JSON has no NaN or infinity.
            return JsonPtr(std::isfinite(d) ? json_real(d) : json_null());
        }
        uint64_t len;
        if (!varint(end, len) || end - pos_ < len) return nullptr;
        size_t stop = pos_ + size_t(len);
        if (std::strcmp(type, "string") == 0) {
            JsonPtr s(json_stringn(reinterpret_cast<const char*>(p_ + pos_), size_t(len)));
            pos_ = stop;
            return s;
        }
        const json_t* sub = messageType(root_, proto, type);
        if (sub == nullptr) return nullptr;
        JsonPtr obj(json_object());
        if (!message(sub, stop, obj.get())) return nullptr;
        return obj;
    }

    const json_t* root_;
    const unsigned char* p_;
    size_t pos_ = 0;
    int depth_ = 0;
};

}  // namespace

bool ProtoSet::has(const std::string& route) const {
    return protos_ && json_is_object(json_object_get(protos_.get(), route.c_str()));
}

bool ProtoSet::encode(const std::string& route, const json_t* msg, std::string& out) const {
    const json_t* proto = protos_ ? json_object_get(protos_.get(), route.c_str()) : nullptr;
    if (!json_is_object(proto)) return false;
    Encoder enc(protos_.get());
    return enc.message(proto, msg, out);
}

JsonPtr ProtoSet::decode(const std::string& route, const char* data, size_t size) const {
    const json_t* proto = protos_ ? json_object_get(protos_.get(), route.c_str()) : nullptr;
    if (!json_is_object(proto)) return nullptr;
    Decoder dec(protos_.get(), reinterpret_cast<const unsigned char*>(data));
    JsonPtr obj(json_object());
    if (!dec.message(proto, size, obj.get())) return nullptr;
    return obj;
}

}  // namespace pomelo
