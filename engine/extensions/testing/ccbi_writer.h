// A small .ccbi writer for tests, from the format's description: the body is
// written in file order, strings enter the cache at their first use, and
// finish() puts the header and the string cache in front.
//
//   CcbiWriter w;
//   w.uint(0);                 // no sequences
//   w.sint(-1);                // no autoplay
//   w.node("CCNode", 1, 0);    // a class, its properties, no animation
//   w.prop(kCcbiCheck, "visible").boolean(true);
//   w.uint(0);                 // no children
//   std::string bytes = w.finish();
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace ccbi_testing {

// Property type ids in the publisher's order.
enum {
    kCcbiPosition,
    kCcbiSize,
    kCcbiPoint,
    kCcbiPointLock,
    kCcbiScaleLock,
    kCcbiDegrees,
    kCcbiInteger,
    kCcbiFloat,
    kCcbiFloatVar,
    kCcbiCheck,
    kCcbiSpriteFrame,
    kCcbiTexture,
    kCcbiByte,
    kCcbiColor3,
    kCcbiColor4FVar,
    kCcbiFlip,
    kCcbiBlendmode,
    kCcbiFntFile,
    kCcbiText,
    kCcbiFontTTF,
    kCcbiIntegerLabeled,
    kCcbiBlock,
    kCcbiAnimation,
    kCcbiCCBFile,
    kCcbiString,
    kCcbiBlockCCControl,
    kCcbiFloatScale,
    kCcbiFloatXY
};

class CcbiWriter {
public:
    explicit CcbiWriter(bool jsControlled = false, unsigned version = 5) : m_js(jsControlled), m_version(version) {}

    CcbiWriter& byte(uint8_t b) {
        m_body.push_back(static_cast<char>(b));
        return *this;
    }
    CcbiWriter& boolean(bool b) { return byte(b ? 1 : 0); }
    // Elias gamma of num, bits from the lowest of each byte, padded to a byte.
    static void gamma(std::string& out, uint64_t num) {
        int l = 0;
        while ((num >> (l + 1)) != 0) ++l;
        std::vector<bool> bits(static_cast<size_t>(l), false);
        bits.push_back(true);
        for (int a = l - 1; a >= 0; --a) bits.push_back(((num >> a) & 1) != 0);
        for (size_t i = 0; i < bits.size(); i += 8) {
            unsigned char c = 0;
            for (size_t b = 0; b < 8 && i + b < bits.size(); ++b) {
                if (bits[i + b]) c |= static_cast<unsigned char>(1u << b);
            }
            out.push_back(static_cast<char>(c));
        }
    }
    CcbiWriter& uint(uint32_t v) {
        gamma(m_body, static_cast<uint64_t>(v) + 1);
        return *this;
    }
    CcbiWriter& sint(int32_t v) {
        const int64_t d = v;
        gamma(m_body, static_cast<uint64_t>(d < 0 ? -d * 2 : d * 2 + 1));
        return *this;
    }
    CcbiWriter& real(float f) {
        if (f == 0) return byte(0);
        if (f == 1) return byte(1);
        if (f == -1) return byte(2);
        if (f == 0.5f) return byte(3);
        if (std::floor(f) == f && std::fabs(f) < 1e9f) return byte(4).sint(static_cast<int32_t>(f));
        byte(5);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        for (int i = 0; i < 4; ++i) byte(static_cast<uint8_t>(bits >> (8 * i)));
        return *this;
    }
    CcbiWriter& cstring(const std::string& s) {
        auto it = m_index.find(s);
        if (it == m_index.end()) {
            it = m_index.emplace(s, static_cast<uint32_t>(m_strings.size())).first;
            m_strings.push_back(s);
        }
        return uint(it->second);
    }

    // A sequence's head; its callback and sound channels follow (counts first).
    CcbiWriter& sequence(float duration, const std::string& name, uint32_t id, int32_t chained) {
        return real(duration).cstring(name).uint(id).sint(chained);
    }
    CcbiWriter& callbackKeyframe(float time, const std::string& selector, uint32_t target) {
        return real(time).cstring(selector).uint(target);
    }
    CcbiWriter& soundKeyframe(float time, const std::string& file, float pitch, float pan, float gain) {
        return real(time).cstring(file).real(pitch).real(pan).real(gain);
    }

    // A node's head up to its animated sequences' count.
    CcbiWriter& nodeHead(const std::string& cls, uint32_t assignType = 0, const std::string& member = "",
                         const std::string& jsController = "") {
        cstring(cls);
        if (m_js) cstring(jsController);
        uint(assignType);
        if (assignType != 0) cstring(member);
        return *this;
    }
    // A node without animation: its head, no sequences and the property counts.
    CcbiWriter& node(const std::string& cls, uint32_t regular, uint32_t extra = 0, uint32_t assignType = 0,
                     const std::string& member = "", const std::string& jsController = "") {
        return nodeHead(cls, assignType, member, jsController).uint(0).uint(regular).uint(extra);
    }
    // A property's head; its value follows.
    CcbiWriter& prop(uint32_t type, const std::string& name, uint8_t platform = 0) {
        return uint(type).cstring(name).byte(platform);
    }
    // An animated property's head; its keyframes follow.
    CcbiWriter& animated(const std::string& name, uint32_t type, uint32_t keyframes) {
        return cstring(name).uint(type).uint(keyframes);
    }
    // A keyframe's head; its value follows.
    CcbiWriter& keyframe(float time, uint32_t easing, float opt = 0) {
        real(time).uint(easing);
        if (easing >= 2 && easing <= 7) real(opt);
        return *this;
    }

    std::string finish() const {
        std::string out = "ibcc";
        gamma(out, m_version + 1);
        out.push_back(m_js ? 1 : 0);
        gamma(out, m_strings.size() + 1);
        for (const std::string& s : m_strings) {
            out.push_back(static_cast<char>(s.size() >> 8));
            out.push_back(static_cast<char>(s.size() & 0xff));
            out += s;
        }
        return out + m_body;
    }

private:
    bool m_js;
    unsigned m_version;
    std::string m_body;
    std::vector<std::string> m_strings;
    std::map<std::string, uint32_t> m_index;
};

}  // namespace ccbi_testing
