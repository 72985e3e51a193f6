#include "audio/music_stream.h"

#include <AL/alext.h>

#include "engine/CCPlatformMacros.h"

namespace CocosDenshion {
namespace audio {

Track loadTrack(const std::string& path) {
    Track track;
    std::vector<unsigned char> bytes;
    if (readSoundFile(path, bytes)) {
        track.decoder = Decoder::open(std::move(bytes), path);
        track.path = path;
    }
    return track;
}

MusicStream::MusicStream(bool directChannels) : directChannels_(directChannels) {
    alGenSources(1, &source_);
    alGenBuffers(kBuffers, buffers_);
    // The music plays as the listener hears it: no position, no distance.
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
}

MusicStream::~MusicStream() {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    alDeleteBuffers(kBuffers, buffers_);
}

void MusicStream::unqueueAll() {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    queued_ = 0;
}

bool MusicStream::play(Track track, bool loop) {
    unqueueAll();
    state_ = State::Stopped;
    track_ = std::move(track);
    loop_ = loop;
    return rewind();
}

bool MusicStream::rewind() {
    if (!track_) {
        return false;
    }
    unqueueAll();
    state_ = State::Stopped;
    drained_ = !track_.decoder->rewind();
    if (directChannels_) {
        // A stereo track reaches the two speakers unchanged.
        alSourcei(source_, AL_DIRECT_CHANNELS_SOFT, track_.decoder->channels() == 2 ? AL_TRUE : AL_FALSE);
    }
    for (ALuint buffer : buffers_) {
        if (drained_ || !fill(buffer)) {
            break;
        }
        alSourceQueueBuffers(source_, 1, &buffer);
        ++queued_;
    }
    if (queued_ == 0) {
        cocos2d::CCLog("SimpleAudioEngine: %s decodes to no sound", track_.path.c_str());
        return false;
    }
    alSourcePlay(source_);
    state_ = State::Playing;
    return true;
}

bool MusicStream::fill(ALuint buffer) {
    Decoder& decoder = *track_.decoder;
    const size_t channels = static_cast<size_t>(decoder.channels());
    const size_t frames = static_cast<size_t>(decoder.sampleRate()) / 4;
    scratch_.resize(frames * channels);
    size_t got = decoder.read(scratch_.data(), frames);
    while (got < frames && loop_) {
        // A track that decodes nothing from its start ends the loop.
        size_t more = 0;
        if (decoder.rewind()) {
            more = decoder.read(scratch_.data() + got * channels, frames - got);
        }
        if (more == 0) {
            break;
        }
        got += more;
    }
    if (got == 0) {
        drained_ = true;
        return false;
    }
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, scratch_.data(),
                 static_cast<ALsizei>(got * channels * sizeof(int16_t)), decoder.sampleRate());
    return true;
}

void MusicStream::pause() {
    if (state_ == State::Playing) {
        alSourcePause(source_);
        state_ = State::Paused;
    }
}

void MusicStream::resume() {
    if (state_ == State::Paused) {
        alSourcePlay(source_);
        state_ = State::Playing;
    }
}

void MusicStream::stop() {
    unqueueAll();
    state_ = State::Stopped;
}

Track MusicStream::releaseTrack() {
    stop();
    return std::move(track_);
}

void MusicStream::setVolume(float volume) { alSourcef(source_, AL_GAIN, volume); }

void MusicStream::update() {
    if (state_ == State::Stopped) {
        return;
    }
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        --queued_;
        if (!drained_ && fill(buffer)) {
            alSourceQueueBuffers(source_, 1, &buffer);
            ++queued_;
        }
    }
    if (state_ != State::Playing) {
        return;
    }
    ALint sourceState = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &sourceState);
    if (sourceState == AL_PLAYING) {
        return;
    }
    if (queued_ > 0) {
        // The mixer ran dry before a refill (a long frame): go on.
        alSourcePlay(source_);
    } else {
        state_ = State::Stopped;
    }
}

}  // namespace audio
}  // namespace CocosDenshion
