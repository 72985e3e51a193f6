#include "audio/audio_player.h"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/CCPlatformMacros.h"

namespace CocosDenshion {
namespace audio {

namespace {
constexpr float kPi = 3.14159265358979f;
}  // namespace

std::unique_ptr<Player> Player::open() {
    std::unique_ptr<Output> output = Output::open();
    if (!output) {
        return nullptr;
    }
    std::unique_ptr<Player> player(new Player());
    player->music_ = std::make_unique<MusicStream>(output->directChannels());
    player->output_ = std::move(output);
    return player;
}

Player::~Player() {
    stopAllEffects();
    if (!freeSources_.empty()) {
        alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
    }
    for (auto& entry : cache_) {
        alDeleteBuffers(1, &entry.second.buffer);
    }
    // Sources and buffers go before the context that holds them.
    music_.reset();
    output_.reset();
}

// ---- music ----------------------------------------------------------------

void Player::preloadMusic(const std::string& path) {
    if (music_->track() && music_->track().path == path) {
        return;
    }
    if (preloaded_ && preloaded_.path == path) {
        return;
    }
    preloaded_ = loadTrack(path);
}

bool Player::playMusic(const std::string& path, bool loop) {
    if (music_->track() && music_->track().path == path) {
        return music_->play(music_->releaseTrack(), loop);
    }
    Track track;
    if (preloaded_ && preloaded_.path == path) {
        track = std::move(preloaded_);
    } else {
        track = loadTrack(path);
    }
    if (!track) {
        music_->releaseTrack();
        return false;
    }
    return music_->play(std::move(track), loop);
}

void Player::releaseMusic() {
    music_->releaseTrack();
    preloaded_ = Track();
}

// ---- the effect cache ---------------------------------------------------------

Player::CachedEffect* Player::effect(const std::string& path) {
    auto it = cache_.find(path);
    if (it == cache_.end()) {
        Pcm pcm;
        if (!decodeFile(path, kMaxEffectBytes, pcm) || !makeRoom(pcm.bytes())) {
            return nullptr;
        }
        CachedEffect entry;
        alGetError();
        alGenBuffers(1, &entry.buffer);
        alBufferData(entry.buffer, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                     static_cast<ALsizei>(pcm.bytes()), pcm.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &entry.buffer);
            cocos2d::CCLog("SimpleAudioEngine: %s could not be loaded", path.c_str());
            return nullptr;
        }
        entry.bytes = pcm.bytes();
        entry.channels = pcm.channels;
        cacheBytes_ += entry.bytes;
        it = cache_.emplace(path, entry).first;
    }
    it->second.lastUse = ++useClock_;
    return &it->second;
}

bool Player::makeRoom(size_t bytes) {
    reapFinished();
    while (cacheBytes_ + bytes > cacheLimit_) {
        // The least recently used effect that is not sounding.
        auto victim = cache_.end();
        for (auto it = cache_.begin(); it != cache_.end(); ++it) {
            bool sounding = false;
            for (const auto& voice : voices_) {
                sounding = sounding || voice.second.path == it->first;
            }
            if (!sounding && (victim == cache_.end() || it->second.lastUse < victim->second.lastUse)) {
                victim = it;
            }
        }
        if (victim == cache_.end()) {
            cocos2d::CCLog("SimpleAudioEngine: no room for another %zu KiB of effects", bytes >> 10);
            return false;
        }
        alDeleteBuffers(1, &victim->second.buffer);
        cacheBytes_ -= victim->second.bytes;
        cache_.erase(victim);
    }
    return true;
}

bool Player::preloadEffect(const std::string& path) { return effect(path) != nullptr; }

void Player::unloadEffect(const std::string& path) {
    auto it = cache_.find(path);
    if (it == cache_.end()) {
        return;
    }
    for (auto voice = voices_.begin(); voice != voices_.end();) {
        auto next = std::next(voice);
        if (voice->second.path == path) {
            freeVoice(voice);
        }
        voice = next;
    }
    alDeleteBuffers(1, &it->second.buffer);
    cacheBytes_ -= it->second.bytes;
    cache_.erase(it);
}

// ---- voices -----------------------------------------------------------------

ALuint Player::takeSource() {
    if (freeSources_.empty() && sourceCount_ < kMaxVoices) {
        ALuint source = 0;
        alGetError();
        alGenSources(1, &source);
        if (alGetError() == AL_NO_ERROR) {
            freeSources_.push_back(source);
            ++sourceCount_;
        }
    }
    if (freeSources_.empty() && !voices_.empty()) {
        freeVoice(voices_.begin());
    }
    if (freeSources_.empty()) {
        return 0;
    }
    const ALuint source = freeSources_.back();
    freeSources_.pop_back();
    return source;
}

void Player::freeVoice(std::map<unsigned int, Voice>::iterator it) {
    const ALuint source = it->second.source;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    freeSources_.push_back(source);
    voices_.erase(it);
}

void Player::reapFinished() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        auto next = std::next(it);
        ALint state = AL_STOPPED;
        alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        if (!it->second.paused && state == AL_STOPPED) {
            freeVoice(it);
        }
        it = next;
    }
}

unsigned int Player::playEffect(const std::string& path, const EffectParams& params, float effectsVolume) {
    reapFinished();
    CachedEffect* entry = effect(path);
    if (!entry) {
        return 0;
    }
    const ALuint buffer = entry->buffer;
    const int channels = entry->channels;
    const ALuint source = takeSource();
    if (source == 0) {
        return 0;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_PITCH, params.pitch);
    alSourcef(source, AL_GAIN, params.gain * effectsVolume);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    if (channels == 1) {
        // On the unit circle in front of the listener, from left to right.
        alSource3f(source, AL_POSITION, params.pan, 0.0f, -std::sqrt(1.0f - params.pan * params.pan));
    } else if (output_->stereoAngles()) {
        // Both channels turned towards the side (angles count leftwards).
        const float shift = -params.pan * kPi / 3;
        const ALfloat angles[2] = {kPi / 6 + shift, -kPi / 6 + shift};
        alSourcefv(source, AL_STEREO_ANGLES, angles);
    }
    alSourcePlay(source);

    unsigned int id = nextId_++;
    if (nextId_ == 0) {
        nextId_ = 1;
    }
    if (voices_.count(id)) {
        // Ids wrapped onto one still sounding: that one ends.
        freeVoice(voices_.find(id));
    }
    Voice& voice = voices_[id];
    voice.source = source;
    voice.path = path;
    voice.gain = params.gain;
    return id;
}

void Player::pauseEffect(unsigned int id) {
    auto it = voices_.find(id);
    if (it != voices_.end() && !it->second.paused) {
        alSourcePause(it->second.source);
        it->second.paused = true;
    }
}

void Player::resumeEffect(unsigned int id) {
    auto it = voices_.find(id);
    if (it != voices_.end() && it->second.paused) {
        alSourcePlay(it->second.source);
        it->second.paused = false;
    }
}

void Player::stopEffect(unsigned int id) {
    auto it = voices_.find(id);
    if (it != voices_.end()) {
        freeVoice(it);
    }
}

void Player::pauseAllEffects() {
    reapFinished();
    for (auto& voice : voices_) {
        pauseEffect(voice.first);
    }
}

void Player::resumeAllEffects() {
    for (auto& voice : voices_) {
        resumeEffect(voice.first);
    }
}

void Player::stopAllEffects() {
    while (!voices_.empty()) {
        freeVoice(voices_.begin());
    }
}

void Player::setEffectsVolume(float volume) {
    for (auto& voice : voices_) {
        alSourcef(voice.second.source, AL_GAIN, voice.second.gain * volume);
    }
}

void Player::advance(double seconds) {
    music_->update();
    // The null output mixes a block at a time with the stream refilled
    // between blocks, as the device's own thread would find it.
    for (size_t frames = output_->framesDue(seconds); frames > 0;) {
        const size_t block = std::min(frames, Output::kRenderBlockFrames);
        output_->render(block);
        music_->update();
        frames -= block;
    }
    // After the mix, so an effect that ended in it is let go now.
    reapFinished();
}

}  // namespace audio
}  // namespace CocosDenshion
