// Where the mix goes: the system's default sound device through OpenAL
// Soft, which mixes on a thread of its own, or, when none opens (headless,
// CI) or LUMIRA_AUDIO_OUTPUT=null asks for it, the null output: an OpenAL
// loopback device that mixes only when the director's time is fed to it, so
// that sources decode and advance the same way, deterministically, and
// nothing is heard. Main thread only; OpenAL locks what its mixer shares.
#pragma once

#include <AL/alc.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace CocosDenshion {
namespace audio {

class Output {
public:
    // The null output's rate: stereo 32-bit float frames at 44.1 kHz.
    static constexpr int kNullRate = 44100;

    // Opens the device and makes its context current; null with one console
    // line when not even the null output can be made.
    static std::unique_ptr<Output> open();
    ~Output();
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    bool isNull() const { return renderSamples_ != nullptr; }
    const std::string& name() const { return name_; }
    // Whether the context takes AL_DIRECT_CHANNELS_SOFT and AL_STEREO_ANGLES.
    bool directChannels() const { return directChannels_; }
    bool stereoAngles() const { return stereoAngles_; }

    // The null output's frames for `seconds` of time, the fraction of a
    // frame carried to the next call (0 for the device, which mixes by
    // itself), and their mix in blocks of at most kRenderBlockFrames,
    // appended to the capture while it is on.
    static constexpr size_t kRenderBlockFrames = 4096;
    size_t framesDue(double seconds);
    void render(size_t frames);
    // Keeps what the null output mixes (interleaved left, right), up to
    // `maxFrames` frames; off with 0. Turning it on empties it.
    void capture(size_t maxFrames);
    std::vector<float> takeCaptured();

private:
    Output() = default;
    bool openNull();
    bool makeContext(const ALCint* attributes);

    using RenderSamples = void (*)(ALCdevice*, ALCvoid*, ALCsizei);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    RenderSamples renderSamples_ = nullptr;
    std::string name_;
    bool directChannels_ = false;
    bool stereoAngles_ = false;
    double pendingFrames_ = 0;
    std::vector<float> scratch_;
    size_t captureLimit_ = 0;
    std::vector<float> captured_;
};

}  // namespace audio
}  // namespace CocosDenshion
