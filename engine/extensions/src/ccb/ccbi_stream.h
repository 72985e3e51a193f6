// The basic types of a .ccbi file: bytes, booleans, Elias-gamma integers
// padded to the next byte, the six float forms and UTF-8 strings with a
// two-byte length. Reading past the end, an integer wider than 32 bits or a
// float form the format lacks stops the stream: every later read gives 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace cocos2d::extension::detail {

class CcbiStream {
public:
    CcbiStream(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    bool ok() const { return m_ok; }
    void fail() { m_ok = false; }
    size_t remaining() const { return m_ok ? m_size - m_pos : 0; }

    uint8_t byte() {
        if (!m_ok || m_pos >= m_size) return failed();
        return m_data[m_pos++];
    }
    bool boolean() { return byte() != 0; }

    // The number as stored: a run of zero bits, a one, then as many bits.
    uint64_t gamma() {
        if (!m_ok) return 0;
        unsigned zeros = 0;
        while (!bit()) {
            if (!m_ok || ++zeros > 32) return failed();
        }
        uint64_t num = 1;
        for (unsigned a = 0; a < zeros; ++a) num = (num << 1) | (bit() ? 1 : 0);
        // Values start at the next byte.
        if (m_bit != 0) {
            m_bit = 0;
            ++m_pos;
        }
        return m_ok ? num : 0;
    }
    uint32_t uint() {
        const uint64_t num = gamma();
        return num == 0 ? 0 : static_cast<uint32_t>(num - 1);
    }
    int32_t sint() {
        const uint64_t num = gamma();
        if (num & 1) return static_cast<int32_t>((num - 1) / 2);
        return static_cast<int32_t>(-static_cast<int64_t>(num / 2));
    }

    float real() {
        switch (byte()) {
            case 0:
                return 0.0f;
            case 1:
                return 1.0f;
            case 2:
                return -1.0f;
            case 3:
                return 0.5f;
            case 4:
                return static_cast<float>(sint());
            case 5: {
                if (!m_ok || m_size - m_pos < 4) return failed();
                uint32_t bits = static_cast<uint32_t>(m_data[m_pos]) | static_cast<uint32_t>(m_data[m_pos + 1]) << 8 |
                                static_cast<uint32_t>(m_data[m_pos + 2]) << 16 |
                                static_cast<uint32_t>(m_data[m_pos + 3]) << 24;
                m_pos += 4;
                float f;
                std::memcpy(&f, &bits, sizeof f);
                return f;
            }
            default:
                return failed();
        }
    }

    bool utf8(std::string& out) {
        const unsigned len = static_cast<unsigned>(byte()) << 8 | byte();
        if (!m_ok || m_size - m_pos < len) return failed() != 0;
        out.assign(reinterpret_cast<const char*>(m_data + m_pos), len);
        m_pos += len;
        return true;
    }

private:
    bool bit() {
        if (!m_ok || m_pos >= m_size) return failed() != 0;
        const bool b = (m_data[m_pos] >> m_bit) & 1;
        if (++m_bit == 8) {
            m_bit = 0;
            ++m_pos;
        }
        return b;
    }
    uint8_t failed() {
        m_ok = false;
        return 0;
    }

    const unsigned char* m_data;
    size_t m_size;
    size_t m_pos = 0;
    unsigned m_bit = 0;
    bool m_ok = true;
};

}  // namespace cocos2d::extension::detail
