// What SimpleAudioEngine plays through once the first sound opens it: the
// output, the music stream and the effects, each effect decoded once into
// an OpenAL buffer cached by path and played on a pooled source.
#pragma once

#include <AL/al.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_output.h"
#include "audio/music_stream.h"

namespace CocosDenshion {
namespace audio {

// The largest effect, decoded: about 95 seconds of 16-bit stereo at 44.1 kHz.
constexpr size_t kMaxEffectBytes = size_t{16} << 20;
// The cache of decoded effects: past this the least recently played effects
// that are not sounding are dropped.
constexpr size_t kEffectCacheBytes = size_t{64} << 20;
// Effects sounding at once; a new one beyond takes the oldest one's place.
constexpr size_t kMaxVoices = 32;

struct EffectParams {
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
};

class Player {
public:
    // Null with one console line when no output opens.
    static std::unique_ptr<Player> open();
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    Output& output() { return *output_; }
    MusicStream& music() { return *music_; }

    // Music: the preloaded track is kept until played or replaced.
    void preloadMusic(const std::string& path);
    bool playMusic(const std::string& path, bool loop);
    void releaseMusic();

    // Effects; effectsVolume scales each effect's gain.
    bool preloadEffect(const std::string& path);
    unsigned int playEffect(const std::string& path, const EffectParams& params, float effectsVolume);
    void pauseEffect(unsigned int id);
    void resumeEffect(unsigned int id);
    void stopEffect(unsigned int id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void unloadEffect(const std::string& path);
    void setEffectsVolume(float volume);
    size_t activeEffects() const { return voices_.size(); }
    size_t cachedEffectBytes() const { return cacheBytes_; }
    // The cache's budget, kEffectCacheBytes unless a test sets less.
    void setEffectCacheLimit(size_t bytes) { cacheLimit_ = bytes; }

    // Each frame: the music's refill, finished effects let go, and the null
    // output's mix of `seconds`.
    void advance(double seconds);

private:
    struct CachedEffect {
        ALuint buffer = 0;
        size_t bytes = 0;
        int channels = 0;
        uint64_t lastUse = 0;
    };
    struct Voice {
        ALuint source = 0;
        std::string path;
        bool paused = false;
        float gain = 1.0f;
    };

    Player() = default;
    CachedEffect* effect(const std::string& path);
    bool makeRoom(size_t bytes);
    ALuint takeSource();
    void freeVoice(std::map<unsigned int, Voice>::iterator it);
    void reapFinished();

    std::unique_ptr<Output> output_;
    std::unique_ptr<MusicStream> music_;
    Track preloaded_;
    std::map<std::string, CachedEffect> cache_;
    size_t cacheBytes_ = 0;
    size_t cacheLimit_ = kEffectCacheBytes;
    uint64_t useClock_ = 0;
    std::map<unsigned int, Voice> voices_;  // by id, so the oldest comes first
    std::vector<ALuint> freeSources_;
    size_t sourceCount_ = 0;
    unsigned int nextId_ = 1;
};

// The shared engine's player: null before the first sound and after end().
Player* sharedPlayer();

}  // namespace audio
}  // namespace CocosDenshion
