// The background music: one OpenAL source fed from a decoder through a few
// queued buffers, refilled each frame, so a long track is never decoded
// whole. Looping rewinds the decoder when it runs out.
#pragma once

#include <AL/al.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_decoder.h"

namespace CocosDenshion {
namespace audio {

// A track read and opened: its path and its decoder.
struct Track {
    std::string path;
    std::unique_ptr<Decoder> decoder;
    explicit operator bool() const { return decoder != nullptr; }
};

// Reads and opens the track at `path`; empty with one console line when it
// cannot be read or decoded.
Track loadTrack(const std::string& path);

class MusicStream {
public:
    // Four buffers of a quarter second each: a second of sound queued ahead
    // of the mixer, which rides out a slow frame.
    static constexpr int kBuffers = 4;

    MusicStream(bool directChannels);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // Plays `track` from its start; false (and stopped) when it decodes to
    // nothing.
    bool play(Track track, bool loop);
    // Plays the current track again from its start.
    bool rewind();
    void pause();
    void resume();
    // Stops; the track stays for a later play unless released.
    void stop();
    Track releaseTrack();
    void setVolume(float volume);
    // Refills the buffers the mixer has finished with; notices the end of a
    // track that does not loop.
    void update();

    bool playing() const { return state_ == State::Playing; }
    bool paused() const { return state_ == State::Paused; }
    const Track& track() const { return track_; }

private:
    enum class State { Stopped, Playing, Paused };
    void unqueueAll();
    // Decodes the next stretch into `buffer`; false when the track has no
    // more (a looping one only when it decodes nothing from its start).
    bool fill(ALuint buffer);

    ALuint source_ = 0;
    ALuint buffers_[kBuffers] = {};
    int queued_ = 0;
    bool directChannels_;
    Track track_;
    bool loop_ = false;
    bool drained_ = false;
    State state_ = State::Stopped;
    std::vector<int16_t> scratch_;
};

}  // namespace audio
}  // namespace CocosDenshion
