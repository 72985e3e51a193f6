#include "audio/audio_decoder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/CCPlatformMacros.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"

namespace CocosDenshion {
namespace audio {

// libsndfile's virtual I/O over Decoder::bytes_.
struct VirtualFile {
    static Decoder& of(void* user) { return *static_cast<Decoder*>(user); }
    static sf_count_t length(void* user) { return static_cast<sf_count_t>(of(user).bytes_.size()); }
    static sf_count_t seek(sf_count_t offset, int whence, void* user) {
        Decoder& d = of(user);
        const sf_count_t size = static_cast<sf_count_t>(d.bytes_.size());
        sf_count_t base = 0;
        switch (whence) {
            case SEEK_SET:
                base = 0;
                break;
            case SEEK_CUR:
                base = d.position_;
                break;
            case SEEK_END:
                base = size;
                break;
            default:
                return -1;
        }
        // Offsets come from the file's own fields: no overflow, no position
        // before the start; past the end reads nothing.
        if ((offset > 0 && base > SF_COUNT_MAX - offset) || base + offset < 0) {
            return -1;
        }
        d.position_ = base + offset;
        return d.position_;
    }
    static sf_count_t read(void* ptr, sf_count_t count, void* user) {
        Decoder& d = of(user);
        const sf_count_t size = static_cast<sf_count_t>(d.bytes_.size());
        if (count <= 0 || d.position_ >= size) {
            return 0;
        }
        const sf_count_t n = std::min(count, size - d.position_);
        std::memcpy(ptr, d.bytes_.data() + d.position_, static_cast<size_t>(n));
        d.position_ += n;
        return n;
    }
    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t tell(void* user) { return of(user).position_; }
};

namespace {

SF_VIRTUAL_IO s_virtualIo = {&VirtualFile::length, &VirtualFile::seek, &VirtualFile::read, &VirtualFile::write,
                             &VirtualFile::tell};

}  // namespace

bool readSoundFile(const std::string& path, std::vector<unsigned char>& bytes) {
    if (path.empty()) {
        return false;
    }
    const std::string fullPath = cocos2d::CCFileUtils::sharedFileUtils()->fullPathForFilename(path.c_str());
    std::error_code error;
    const auto onDisk = std::filesystem::file_size(fullPath, error);
    if (!error && onDisk > kMaxFileBytes) {
        cocos2d::CCLog("SimpleAudioEngine: %s is larger than %zu MiB", path.c_str(), kMaxFileBytes >> 20);
        return false;
    }
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(
        cocos2d::CCFileCrypto::sharedFileCrypto()->getFileData(fullPath.c_str(), "rb", &size));
    if (!data || size == 0) {
        cocos2d::CCLog("SimpleAudioEngine: cannot read %s", path.c_str());
        return false;
    }
    if (size > kMaxFileBytes) {
        cocos2d::CCLog("SimpleAudioEngine: %s is larger than %zu MiB", path.c_str(), kMaxFileBytes >> 20);
        return false;
    }
    bytes.assign(data.get(), data.get() + size);
    return true;
}

void Decoder::Deleter::operator()(SNDFILE* file) const { sf_close(file); }

Decoder::~Decoder() = default;

std::unique_ptr<Decoder> Decoder::open(std::vector<unsigned char> bytes, const std::string& path) {
    std::unique_ptr<Decoder> decoder(new Decoder(std::move(bytes)));
    SF_INFO info{};
    decoder->file_.reset(sf_open_virtual(&s_virtualIo, SFM_READ, &info, decoder.get()));
    if (!decoder->file_) {
        cocos2d::CCLog("SimpleAudioEngine: %s does not decode (%s)", path.c_str(), sf_strerror(nullptr));
        return nullptr;
    }
    if (info.channels < 1 || info.channels > 2) {
        cocos2d::CCLog("SimpleAudioEngine: %s has %d channels; only mono and stereo play", path.c_str(), info.channels);
        return nullptr;
    }
    if (info.samplerate < kMinSampleRate || info.samplerate > kMaxSampleRate) {
        cocos2d::CCLog("SimpleAudioEngine: %s has a sample rate of %d Hz", path.c_str(), info.samplerate);
        return nullptr;
    }
    // Lossy and floating-point data clip at full scale instead of wrapping.
    sf_command(decoder->file_.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    decoder->channels_ = info.channels;
    decoder->sampleRate_ = info.samplerate;
    return decoder;
}

size_t Decoder::read(int16_t* out, size_t frames) {
    if (frames == 0) {
        return 0;
    }
    const sf_count_t got = sf_readf_short(file_.get(), out, static_cast<sf_count_t>(frames));
    return got > 0 ? static_cast<size_t>(got) : 0;
}

bool Decoder::rewind() { return sf_seek(file_.get(), 0, SEEK_SET) == 0; }

bool decodeFile(const std::string& path, size_t maxBytes, Pcm& pcm) {
    std::vector<unsigned char> bytes;
    if (!readSoundFile(path, bytes)) {
        return false;
    }
    std::unique_ptr<Decoder> decoder = Decoder::open(std::move(bytes), path);
    if (!decoder) {
        return false;
    }
    pcm.channels = decoder->channels();
    pcm.sampleRate = decoder->sampleRate();
    pcm.samples.clear();
    // The header's frame count is not trusted: the samples grow by what
    // decodes, a block at a time, up to maxBytes.
    constexpr size_t kBlockFrames = 8192;
    const size_t maxSamples = maxBytes / sizeof(int16_t);
    const size_t channels = static_cast<size_t>(pcm.channels);
    for (;;) {
        const size_t at = pcm.samples.size();
        if (at >= maxSamples) {
            // One more frame decoding means the sound is over the limit.
            int16_t probe[2];
            if (decoder->read(probe, 1) > 0) {
                cocos2d::CCLog("SimpleAudioEngine: %s decodes to more than %zu MiB", path.c_str(), maxBytes >> 20);
                pcm.samples = {};
                return false;
            }
            break;
        }
        const size_t frames = std::min(kBlockFrames, (maxSamples - at) / channels);
        if (frames == 0) {
            break;
        }
        pcm.samples.resize(at + frames * channels);
        const size_t got = decoder->read(pcm.samples.data() + at, frames);
        pcm.samples.resize(at + got * channels);
        if (got == 0) {
            break;
        }
    }
    if (pcm.samples.empty()) {
        cocos2d::CCLog("SimpleAudioEngine: %s decodes to no sound", path.c_str());
        return false;
    }
    pcm.samples.shrink_to_fit();
    return true;
}

}  // namespace audio
}  // namespace CocosDenshion
