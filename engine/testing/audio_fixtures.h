// Test-only: sound files the tests make themselves (WAV written by hand, Ogg
// Vorbis and MP3 encoded by libsndfile into memory) and the measures the
// tests take of decoded or mixed frames.
#pragma once

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace audio_testing {

// Interleaved 16-bit frames of a sine of `hz` on every channel.
inline std::vector<int16_t> sine(double hz, double seconds, int rate, int channels, double amplitude = 0.5) {
    const size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> samples(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate);
        for (int c = 0; c < channels; ++c) {
            samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                static_cast<int16_t>(std::lround(v * 32767));
        }
    }
    return samples;
}

// A 16-bit PCM WAV file. `claimedFrames` and `channelsField` (when not 0)
// are written into the header instead of the true values, for broken files.
inline std::string wav(const std::vector<int16_t>& samples, int channels, int rate, uint32_t claimedBytes = 0,
                       uint16_t channelsField = 0) {
    std::string out;
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&out](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const uint16_t ch = channelsField ? channelsField : static_cast<uint16_t>(channels);
    out += "RIFF";
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(ch);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * ch * 2);
    u16(static_cast<uint16_t>(ch * 2));
    u16(16);
    out += "data";
    u32(claimedBytes ? claimedBytes : dataBytes);
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    return out;
}

// A file encoded by libsndfile in `format` (SF_FORMAT_OGG | SF_FORMAT_VORBIS,
// SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III), written to memory; "" when it
// does not encode.
inline std::string encoded(const std::vector<int16_t>& samples, int channels, int rate, int format) {
    struct Memory {
        std::string bytes;
        sf_count_t at = 0;
    } memory;
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* m) -> sf_count_t {
        return static_cast<sf_count_t>(static_cast<Memory*>(m)->bytes.size());
    };
    io.seek = [](sf_count_t offset, int whence, void* m) -> sf_count_t {
        auto* mem = static_cast<Memory*>(m);
        const sf_count_t base = whence == SEEK_SET   ? 0
                                : whence == SEEK_CUR ? mem->at
                                                     : static_cast<sf_count_t>(mem->bytes.size());
        mem->at = base + offset;
        return mem->at;
    };
    io.read = [](void* ptr, sf_count_t count, void* m) -> sf_count_t {
        auto* mem = static_cast<Memory*>(m);
        const sf_count_t size = static_cast<sf_count_t>(mem->bytes.size());
        const sf_count_t n = mem->at >= size ? 0 : std::min(count, size - mem->at);
        std::memcpy(ptr, mem->bytes.data() + mem->at, static_cast<size_t>(n));
        mem->at += n;
        return n;
    };
    io.write = [](const void* ptr, sf_count_t count, void* m) -> sf_count_t {
        auto* mem = static_cast<Memory*>(m);
        const size_t end = static_cast<size_t>(mem->at + count);
        if (mem->bytes.size() < end) mem->bytes.resize(end);
        std::memcpy(&mem->bytes[static_cast<size_t>(mem->at)], ptr, static_cast<size_t>(count));
        mem->at += count;
        return count;
    };
    io.tell = [](void* m) -> sf_count_t { return static_cast<Memory*>(m)->at; };
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
    if (!file) return "";
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    const bool whole = sf_writef_short(file, samples.data(), frames) == frames;
    sf_close(file);
    return whole ? memory.bytes : "";
}

// One channel of interleaved frames, from frame `from` on.
template <class T>
std::vector<double> channel(const std::vector<T>& frames, int channels, int which, size_t from = 0) {
    std::vector<double> out;
    for (size_t i = from * static_cast<size_t>(channels) + static_cast<size_t>(which); i < frames.size();
         i += static_cast<size_t>(channels)) {
        out.push_back(static_cast<double>(frames[i]));
    }
    return out;
}

inline double rms(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x * x;
    return v.empty() ? 0 : std::sqrt(sum / static_cast<double>(v.size()));
}

// Sign changes from below to above zero: a sine of f Hz over t seconds has
// about f * t of them.
inline size_t upwardCrossings(const std::vector<double>& v) {
    size_t n = 0;
    for (size_t i = 1; i < v.size(); ++i) {
        if (v[i - 1] < 0 && v[i] >= 0) ++n;
    }
    return n;
}

}  // namespace audio_testing
