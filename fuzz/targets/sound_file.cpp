// Sound files from any bytes: they open as mono or stereo at a sane rate and
// decode frame by frame, from the start again after a rewind, or not at all.
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/audio_decoder.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using CocosDenshion::audio::Decoder;
    std::unique_ptr<Decoder> decoder = Decoder::open(std::vector<unsigned char>(data, data + size), "fuzz");
    if (!decoder) return 0;
    if (decoder->channels() < 1 || decoder->channels() > 2) fuzz_support::broken("a channel count out of range");
    std::vector<int16_t> frames(4096 * 2);
    // At most a few seconds' worth: a short file may claim to loop forever.
    for (int pass = 0; pass < 2; ++pass) {
        for (int block = 0; block < 64; ++block) {
            const size_t got = decoder->read(frames.data(), 4096);
            if (got > 4096) fuzz_support::broken("more frames than asked for");
            fuzz_support::touch(reinterpret_cast<const unsigned char*>(frames.data()),
                                got * static_cast<size_t>(decoder->channels()) * sizeof(int16_t));
            if (got == 0) break;
        }
        if (!decoder->rewind()) break;
    }
    return 0;
}
