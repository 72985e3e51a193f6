// What the null output mixes: music and effects decoded, streamed, looped,
// paused, panned, pitched and scaled, checked on the mixed frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio/audio_decoder.h"
#include "audio/audio_player.h"
#include "audio_fixtures.h"
#include "crypto/xxtea.h"
#include "engine/CCDirector.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/SimpleAudioEngine.h"
#include "temp_dir.h"
#include "xxtea_encrypt.h"

using CocosDenshion::SimpleAudioEngine;
using namespace audio_testing;

namespace {

constexpr int kRate = CocosDenshion::audio::Output::kNullRate;
constexpr float kStep = 1.0f / 30;

class AudioFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LUMIRA_AUDIO_OUTPUT", "null", 1);
        cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(bundle.path());
        cocos2d::CCFileUtils::sharedFileUtils()->setPopupNotify(false);
        audio = SimpleAudioEngine::sharedEngine();
    }
    void TearDown() override {
        SimpleAudioEngine::end();
        cocos2d::CCFileCrypto::sharedFileCrypto()->cleanupXXTEAKeyAndSign();
        cocos2d::CCFileUtils::sharedFileUtils()->setPopupNotify(true);
    }
    CocosDenshion::audio::Output& output() { return CocosDenshion::audio::sharedPlayer()->output(); }
    void capture() { output().capture(kRate * 4); }
    std::vector<float> run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30 + 0.5); ++i) CocosDenshion::advanceAudio(kStep);
        return output().takeCaptured();
    }
    // The mixed frames of one effect played alone for `seconds`.
    std::vector<float> effect(const char* path, float pitch, float pan, float gain, double seconds = 0.3) {
        audio->stopAllEffects();
        audio->playEffect(path, true, pitch, pan, gain);
        capture();
        return run(seconds);
    }
    std::string add(const std::string& name, const std::string& bytes) {
        bundle.write(name, bytes);
        return name;
    }
    static std::vector<double> scaled(const std::vector<int16_t>& samples) {
        std::vector<double> out;
        for (int16_t s : samples) out.push_back(s / 32768.0);
        return out;
    }

    lumira_testing::TempDir bundle;
    SimpleAudioEngine* audio = nullptr;
};

// Stereo music reaches the output unchanged, frame for frame; the mixed
// frames are those written into the file.
TEST_F(AudioFramesTest, MusicFramesAreTheFilesFrames) {
    // Distinct left and right, longer than the stream's queue.
    std::vector<int16_t> samples = sine(440, 1.5, kRate, 2);
    for (size_t i = 1; i < samples.size(); i += 2) samples[i] = static_cast<int16_t>(samples[i] / 2);
    add("song.wav", wav(samples, 2, kRate));
    audio->playBackgroundMusic("song.wav");
    capture();
    const std::vector<float> mixed = run(1.0);
    ASSERT_EQ(static_cast<size_t>(kRate) * 2, mixed.size());
    const std::vector<double> expected = scaled(samples);
    size_t wrong = 0;
    for (size_t i = 0; i < mixed.size(); ++i) wrong += std::abs(mixed[i] - expected[i]) > 1e-4;
    EXPECT_EQ(0u, wrong);
    // It ends with the file, and is silent after.
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    const std::vector<float> tail = run(1.0);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(0.0, rms(channel(tail, 2, 0, kRate * 3 / 4)));
}

TEST_F(AudioFramesTest, MusicLoopsPausesResumesRewindsAndScales) {
    // 0.1 s of a ramp, so a frame's value tells its position.
    std::vector<int16_t> ramp;
    for (int i = 0; i < kRate / 10; ++i)
        ramp.push_back(static_cast<int16_t>(i * 7)), ramp.push_back(static_cast<int16_t>(i * 7));
    add("ramp.wav", wav(ramp, 2, kRate));
    const size_t length = ramp.size() / 2;
    audio->playBackgroundMusic("ramp.wav", true);
    capture();
    std::vector<double> left = channel(run(1.0), 2, 0);
    ASSERT_EQ(static_cast<size_t>(kRate), left.size());
    for (size_t i : {size_t{0}, length - 1, length, 3 * length + 5, 9 * length + 17}) {
        EXPECT_NEAR((i % length) * 7 / 32768.0, left[i], 1e-4) << i;
    }
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    // Paused: silence, and the track waits where it was.
    audio->pauseBackgroundMusic();
    capture();
    EXPECT_EQ(0.0, rms(channel(run(0.5), 2, 0)));
    audio->resumeBackgroundMusic();
    capture();
    left = channel(run(0.1), 2, 0);
    EXPECT_NEAR((kRate % length) * 7 / 32768.0, left[0], 1e-4);

    // Rewound: from the first frame, at half the volume.
    audio->setBackgroundMusicVolume(0.5f);
    audio->rewindBackgroundMusic();
    capture();
    left = channel(run(0.1), 2, 0);
    for (size_t i : {size_t{1}, size_t{100}, length - 1}) EXPECT_NEAR(i * 7 * 0.5 / 32768.0, left[i], 1e-4) << i;
}

TEST_F(AudioFramesTest, TheDirectorsFramesDriveTheOutput) {
    add("song.wav", wav(sine(440, 1.0, kRate, 2), 2, kRate));
    audio->playBackgroundMusic("song.wav");
    capture();
    cocos2d::CCDirector* director = cocos2d::CCDirector::sharedDirector();
    director->setFixedDeltaTime(0.05f);
    double seconds = 0;
    for (int i = 0; i < 10; ++i) {
        director->drawScene();
        seconds += director->getDeltaTime();
    }
    director->setFixedDeltaTime(0);
    EXPECT_GT(seconds, 0.4);
    const std::vector<float> mixed = output().takeCaptured();
    EXPECT_NEAR(seconds * kRate * 2, static_cast<double>(mixed.size()), 2);
    EXPECT_GT(rms(channel(mixed, 2, 0)), 0.3);
}

TEST_F(AudioFramesTest, EffectsPanPitchAndGain) {
    add("tone.wav", wav(sine(441, 0.5, kRate, 1), 1, kRate));
    add("stereo.wav", wav(sine(441, 0.5, kRate, 2), 2, kRate));
    const std::vector<float> centre = effect("tone.wav", 1, 0, 1);
    const double level = rms(channel(centre, 2, 0, 512));
    ASSERT_GT(level, 0.1);
    EXPECT_NEAR(level, rms(channel(centre, 2, 1, 512)), level * 0.01);
    // 441 Hz: 132 cycles in 0.3 s; twice as many at pitch 2.
    EXPECT_NEAR(132.0, static_cast<double>(upwardCrossings(channel(centre, 2, 0))), 2);
    EXPECT_NEAR(264.0, static_cast<double>(upwardCrossings(channel(effect("tone.wav", 2, 0, 1), 2, 0))), 2);
    EXPECT_NEAR(66.0, static_cast<double>(upwardCrossings(channel(effect("tone.wav", 0.5, 0, 1), 2, 0))), 2);

    struct Row {
        const char* path;
        float pan;
        bool leftLouder;
    };
    for (const Row& row : {Row{"tone.wav", -1, true}, Row{"tone.wav", 1, false}, Row{"stereo.wav", -1, true},
                           Row{"stereo.wav", 1, false}}) {
        const std::vector<float> mixed = effect(row.path, 1, row.pan, 1);
        const double l = rms(channel(mixed, 2, 0, 512)), r = rms(channel(mixed, 2, 1, 512));
        EXPECT_EQ(row.leftLouder, l > 4 * r) << row.path << " " << row.pan << ": " << l << " " << r;
        EXPECT_EQ(!row.leftLouder, r > 4 * l) << row.path << " " << row.pan << ": " << l << " " << r;
    }

    // Gain and the effects volume scale the level.
    EXPECT_NEAR(level / 2, rms(channel(effect("tone.wav", 1, 0, 0.5f), 2, 0, 512)), level * 0.01);
    audio->setEffectsVolume(0.5f);
    EXPECT_NEAR(level / 4, rms(channel(effect("tone.wav", 1, 0, 0.5f), 2, 0, 512)), level * 0.01);
    // A change reaches effects already sounding (the mixer fades it in over
    // its first block).
    audio->setEffectsVolume(0.0f);
    EXPECT_EQ(0.0, rms(channel(run(0.2), 2, 0, 2 * CocosDenshion::audio::Output::kRenderBlockFrames)));
}

TEST_F(AudioFramesTest, OggVorbisAndMp3Decode) {
    struct Row {
        const char* name;
        int format;
        int channels;
    };
    // libsndfile's own MP3 encoder garbles stereo (its decoder reads stereo
    // MP3 from other encoders well), so the MP3 fixture is mono.
    for (const Row& row : {Row{"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2},
                           Row{"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1}, Row{"tone.wav", 0, 2}}) {
        const std::vector<int16_t> samples = sine(441, 1.0, kRate, row.channels);
        const std::string bytes =
            row.format ? encoded(samples, row.channels, kRate, row.format) : wav(samples, row.channels, kRate);
        ASSERT_FALSE(bytes.empty()) << row.name;
        add(row.name, bytes);
        CocosDenshion::audio::Pcm pcm;
        ASSERT_TRUE(CocosDenshion::audio::decodeFile(row.name, size_t{16} << 20, pcm)) << row.name;
        EXPECT_EQ(row.channels, pcm.channels) << row.name;
        EXPECT_EQ(kRate, pcm.sampleRate) << row.name;
        // Lossy coders add a little silence at the ends.
        EXPECT_NEAR(static_cast<double>(kRate), static_cast<double>(pcm.frames()), kRate * 0.06) << row.name;
        const std::vector<double> left = channel(pcm.samples, row.channels, 0);
        EXPECT_NEAR(441.0, static_cast<double>(upwardCrossings(left)), 3) << row.name;
        EXPECT_NEAR(0.5 * 32767 / std::sqrt(2.0), rms(left), 0.5 * 32767 * 0.05) << row.name;

        // And they play: as music and as an effect.
        audio->playBackgroundMusic(row.name);
        capture();
        EXPECT_GT(rms(channel(run(0.5), 2, 0)), 0.1) << row.name;
        audio->stopBackgroundMusic();
        EXPECT_NE(0u, audio->playEffect(row.name));
        capture();
        EXPECT_GT(rms(channel(run(0.5), 2, 0)), 0.1) << row.name;
    }
}

TEST_F(AudioFramesTest, EncryptedFilesPlay) {
    cocos2d::CCFileCrypto::sharedFileCrypto()->setXXTEAKeyAndSign(crypto::configuredKey(), 6, crypto::configuredSign(),
                                                                  4);
    const std::vector<int16_t> samples = sine(441, 0.5, kRate, 2);
    add("secret.wav", crypto_testing::encryptConfigured(wav(samples, 2, kRate)));
    audio->playBackgroundMusic("secret.wav");
    capture();
    const std::vector<float> mixed = run(0.2);
    const std::vector<double> expected = scaled(samples);
    ASSERT_LE(mixed.size(), expected.size());
    size_t wrong = 0;
    for (size_t i = 0; i < mixed.size(); ++i) wrong += std::abs(mixed[i] - expected[i]) > 1e-4;
    EXPECT_EQ(0u, wrong);
    EXPECT_NE(0u, audio->playEffect("secret.wav"));
}

// Files that are not sound, or lie about themselves: one console line each,
// no sound, no crash, no huge allocation.
TEST_F(AudioFramesTest, BrokenFilesGiveNoSound) {
    const std::vector<int16_t> samples = sine(441, 0.1, kRate, 1);
    const std::string good = wav(samples, 1, kRate);
    std::string badRate = good;
    badRate[24] = 0, badRate[25] = 0, badRate[26] = 0, badRate[27] = 0;
    struct Row {
        const char* name;
        std::string bytes;
    };
    const Row rows[] = {
        {"text.wav", "this is not a sound file at all, only text"},
        {"header.wav", good.substr(0, 20)},
        {"channels.wav", wav(samples, 1, kRate, 0, 9)},
        {"zero-channels.wav", wav(samples, 1, kRate, 0, 0xFFFF)},
        {"rate.wav", badRate},
        {"empty-data.wav", wav({}, 1, kRate)},
        {"ogg-garbage.ogg", "OggS" + std::string(200, '\x7f')},
        {"mp3-garbage.mp3", "ID3\x03" + std::string(300, '\xff')},
        {"encrypted-garbage.wav", std::string(crypto::configuredSign(), 4) + "xyz"},
    };
    cocos2d::CCFileCrypto::sharedFileCrypto()->setXXTEAKeyAndSign(crypto::configuredKey(), 6, crypto::configuredSign(),
                                                                  4);
    for (const Row& row : rows) {
        add(row.name, row.bytes);
        EXPECT_EQ(0u, audio->playEffect(row.name)) << row.name;
        audio->playBackgroundMusic(row.name, true);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << row.name;
        run(0.1);
    }
    // A header that claims 4 GiB of samples plays what is there.
    add("claims.wav", wav(samples, 1, kRate, 0xFFFFFFF0u));
    CocosDenshion::audio::Pcm pcm;
    EXPECT_TRUE(CocosDenshion::audio::decodeFile("claims.wav", size_t{16} << 20, pcm));
    EXPECT_EQ(samples.size(), pcm.samples.size());
    // Past the decoded limit: refused whole.
    EXPECT_FALSE(CocosDenshion::audio::decodeFile("claims.wav", 1000, pcm));
    EXPECT_TRUE(pcm.samples.empty());
}

}  // namespace
