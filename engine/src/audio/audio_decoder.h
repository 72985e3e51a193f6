// Sound files decoded by libsndfile from bytes in memory, so that what the
// decrypting reader returns feeds it: Ogg Vorbis, MP3, WAV (and the other
// formats libsndfile reads), mono or stereo, as 16-bit interleaved frames.
// Every size that a file controls is bounded here: what it claims in its
// header is never trusted, only what decodes.
#pragma once

#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CocosDenshion {
namespace audio {

// The largest sound file read (after decryption); a music track of an hour
// at 128 kbit/s is about 58 MiB.
constexpr size_t kMaxFileBytes = size_t{64} << 20;
// Sample rates outside this range are refused as nonsense.
constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 192000;

// The bytes of a sound file through the decrypting reader, along the search
// paths. False with one console line when it is missing, undecodable or
// larger than kMaxFileBytes.
bool readSoundFile(const std::string& path, std::vector<unsigned char>& bytes);

class Decoder {
public:
    // Opens the bytes; null with one console line (naming `path`) when they
    // are not a sound file libsndfile reads, or have more than two channels
    // or a sample rate out of range.
    static std::unique_ptr<Decoder> open(std::vector<unsigned char> bytes, const std::string& path);
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Up to `frames` frames into `out` (frames * channels() samples); the
    // count read, 0 at the end or when the data stops decoding.
    size_t read(int16_t* out, size_t frames);
    // Back to the first frame; false when the file cannot seek.
    bool rewind();

private:
    explicit Decoder(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}

    struct Deleter {
        void operator()(SNDFILE* file) const;
    };

    // The virtual file libsndfile reads: bytes_ from position_.
    std::vector<unsigned char> bytes_;
    sf_count_t position_ = 0;
    std::unique_ptr<SNDFILE, Deleter> file_;
    int channels_ = 0;
    int sampleRate_ = 0;

    friend struct VirtualFile;
};

// A sound decoded whole: 16-bit interleaved frames.
struct Pcm {
    int channels = 0;
    int sampleRate = 0;
    std::vector<int16_t> samples;
    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    size_t bytes() const { return samples.size() * sizeof(int16_t); }
};

// Decodes the whole file at `path` into `pcm`, at most `maxBytes` of
// samples. False with one console line when it cannot be read or decoded,
// decodes to nothing, or decodes past maxBytes.
bool decodeFile(const std::string& path, size_t maxBytes, Pcm& pcm);

}  // namespace audio
}  // namespace CocosDenshion
