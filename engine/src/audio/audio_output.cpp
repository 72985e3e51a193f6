#include "audio/audio_output.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/CCPlatformMacros.h"

namespace CocosDenshion {
namespace audio {

namespace {

// OpenAL Soft's own silent backend: it mixes on its thread by the wall
// clock, so the null output takes its place.
constexpr const char* kSoftNullDevice = "No Output";
// The most the null output mixes in one call: a long stall is not made up.
constexpr double kMaxAdvanceSeconds = 1.0;

bool nullOutputForced() {
    const char* setting = std::getenv("LUMIRA_AUDIO_OUTPUT");
    return setting && std::strcmp(setting, "null") == 0;
}

}  // namespace

std::unique_ptr<Output> Output::open() {
    std::unique_ptr<Output> output(new Output());
    if (!nullOutputForced()) {
        output->device_ = alcOpenDevice(nullptr);
        if (output->device_) {
            const ALCchar* name = alcGetString(output->device_, ALC_DEVICE_SPECIFIER);
            output->name_ = name ? name : "";
            if (output->name_ != kSoftNullDevice && output->makeContext(nullptr)) {
                return output;
            }
            alcCloseDevice(output->device_);
            output->device_ = nullptr;
        }
    }
    if (!output->openNull()) {
        cocos2d::CCLog("SimpleAudioEngine: no sound output, not even the null one");
        return nullptr;
    }
    return output;
}

bool Output::openNull() {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        return false;
    }
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !render) {
        return false;
    }
    device_ = openLoopback(nullptr);
    if (!device_) {
        return false;
    }
    // Float frames: no dithering, no limiter, so what sources hold reaches
    // the mix unchanged.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 kNullRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    if (!makeContext(attributes)) {
        alcCloseDevice(device_);
        device_ = nullptr;
        return false;
    }
    renderSamples_ = render;
    name_ = "null";
    return true;
}

bool Output::makeContext(const ALCint* attributes) {
    context_ = alcCreateContext(device_, attributes);
    if (!context_) {
        return false;
    }
    if (!alcMakeContextCurrent(context_)) {
        alcDestroyContext(context_);
        context_ = nullptr;
        return false;
    }
    directChannels_ = alIsExtensionPresent("AL_SOFT_direct_channels") != AL_FALSE;
    stereoAngles_ = alIsExtensionPresent("AL_EXT_STEREO_ANGLES") != AL_FALSE;
    return true;
}

Output::~Output() {
    if (context_) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_) {
        alcCloseDevice(device_);
    }
}

size_t Output::framesDue(double seconds) {
    if (!renderSamples_ || !(seconds > 0)) {
        return 0;
    }
    pendingFrames_ += std::min(seconds, kMaxAdvanceSeconds) * kNullRate;
    const double whole = std::floor(pendingFrames_);
    pendingFrames_ -= whole;
    return static_cast<size_t>(whole);
}

void Output::render(size_t frames) {
    if (!renderSamples_) {
        return;
    }
    scratch_.resize(kRenderBlockFrames * 2);
    while (frames > 0) {
        const size_t block = std::min(frames, kRenderBlockFrames);
        renderSamples_(device_, scratch_.data(), static_cast<ALCsizei>(block));
        const size_t room = captureLimit_ * 2 - std::min(captureLimit_ * 2, captured_.size());
        const size_t keep = std::min(room, block * 2);
        captured_.insert(captured_.end(), scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(keep));
        frames -= block;
    }
}

void Output::capture(size_t maxFrames) {
    captureLimit_ = maxFrames;
    captured_.clear();
    captured_.shrink_to_fit();
}

std::vector<float> Output::takeCaptured() {
    std::vector<float> frames;
    frames.swap(captured_);
    return frames;
}

}  // namespace audio
}  // namespace CocosDenshion
