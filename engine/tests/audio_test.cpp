#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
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

class AudioTest : public ::testing::Test {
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
    CocosDenshion::audio::Player& player() {
        CocosDenshion::audio::Player* p = CocosDenshion::audio::sharedPlayer();
        EXPECT_NE(nullptr, p);
        return *p;
    }
    // Starts keeping the null output's frames.
    void capture() { player().output().capture(kRate * 4); }
    // Advances by `seconds` in the director's 1/30 s steps; the frames mixed.
    std::vector<float> run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30 + 0.5); ++i) CocosDenshion::advanceAudio(kStep);
        return player().output().takeCaptured();
    }
    std::string add(const std::string& name, const std::string& bytes) {
        bundle.write(name, bytes);
        return name;
    }

    lumira_testing::TempDir bundle;
    SimpleAudioEngine* audio = nullptr;
};

// ---- state -----------------------------------------------------------------

TEST_F(AudioTest, MusicStateRows) {
    add("song.wav", wav(sine(440, 0.5, kRate, 2), 2, kRate));
    enum Expect { Stopped, Playing, Paused };
    struct Row {
        const char* what;
        std::function<void(SimpleAudioEngine*)> act;
        Expect expect;
    };
    const Row rows[] = {
        {"nothing played", [](SimpleAudioEngine*) {}, Stopped},
        {"resume with nothing", [](SimpleAudioEngine* a) { a->resumeBackgroundMusic(); }, Stopped},
        {"rewind with nothing", [](SimpleAudioEngine* a) { a->rewindBackgroundMusic(); }, Stopped},
        {"play", [](SimpleAudioEngine* a) { a->playBackgroundMusic("song.wav", true); }, Playing},
        {"pause", [](SimpleAudioEngine* a) { a->pauseBackgroundMusic(); }, Paused},
        {"pause again", [](SimpleAudioEngine* a) { a->pauseBackgroundMusic(); }, Paused},
        {"resume", [](SimpleAudioEngine* a) { a->resumeBackgroundMusic(); }, Playing},
        {"stop", [](SimpleAudioEngine* a) { a->stopBackgroundMusic(); }, Stopped},
        {"resume after stop", [](SimpleAudioEngine* a) { a->resumeBackgroundMusic(); }, Stopped},
        {"rewind after stop", [](SimpleAudioEngine* a) { a->rewindBackgroundMusic(); }, Playing},
        {"stop and release", [](SimpleAudioEngine* a) { a->stopBackgroundMusic(true); }, Stopped},
        {"rewind after release", [](SimpleAudioEngine* a) { a->rewindBackgroundMusic(); }, Stopped},
        {"a missing file", [](SimpleAudioEngine* a) { a->playBackgroundMusic("missing.ogg", true); }, Stopped},
        {"null path", [](SimpleAudioEngine* a) { a->playBackgroundMusic(nullptr); }, Stopped},
        {"preload, then play",
         [](SimpleAudioEngine* a) {
             a->preloadBackgroundMusic("song.wav");
             a->playBackgroundMusic("song.wav");
         },
         Playing},
    };
    for (const Row& row : rows) {
        row.act(audio);
        EXPECT_EQ(row.expect == Playing, audio->isBackgroundMusicPlaying()) << row.what;
        EXPECT_EQ(row.expect == Paused, audio->isBackgroundMusicPaused()) << row.what;
    }
    EXPECT_TRUE(audio->willPlayBackgroundMusic());
    EXPECT_EQ("song.wav", audio->getBackgroundMusicPath());
}

TEST_F(AudioTest, NothingOpensBeforeTheFirstSound) {
    audio->setBackgroundMusicVolume(0.5f);
    audio->pauseBackgroundMusic();
    audio->stopAllEffects();
    CocosDenshion::advanceAudio(kStep);
    EXPECT_EQ(nullptr, CocosDenshion::audio::sharedPlayer());
}

TEST_F(AudioTest, VolumesClamp) {
    struct Row {
        float set, expect;
    };
    const Row rows[] = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-1.0f, 0.0f}, {NAN, 0.0f}, {1.0f, 1.0f}};
    for (const Row& row : rows) {
        audio->setBackgroundMusicVolume(row.set);
        audio->setEffectsVolume(row.set);
        EXPECT_FLOAT_EQ(row.expect, audio->getBackgroundMusicVolume()) << row.set;
        EXPECT_FLOAT_EQ(row.expect, audio->getEffectsVolume()) << row.set;
    }
}

TEST_F(AudioTest, EffectIdsAndTheAllEffectsForms) {
    add("hit.wav", wav(sine(440, 0.2, kRate, 1), 1, kRate));
    add("rain.wav", wav(sine(220, 0.2, kRate, 1), 1, kRate));
    EXPECT_EQ(0u, audio->playEffect(nullptr));
    EXPECT_EQ(0u, audio->playEffect(""));
    EXPECT_EQ(0u, audio->playEffect("missing.wav"));
    const unsigned int once = audio->playEffect("hit.wav");
    const unsigned int loop = audio->playEffect("rain.wav", true);
    const unsigned int third = audio->playEffect("hit.wav", true, 1.5f, 0.5f, 0.5f);
    EXPECT_NE(0u, once);
    EXPECT_LT(once, loop);
    EXPECT_LT(loop, third);
    EXPECT_EQ(3u, audio->activeEffectCount());

    capture();
    audio->pauseAllEffects();
    EXPECT_EQ(0.0, rms(channel(run(0.5), 2, 0)));  // paused effects do not end
    EXPECT_EQ(3u, audio->activeEffectCount());
    audio->resumeEffect(loop);
    run(0.5);  // the one-shot stays paused; the looping one plays on
    EXPECT_EQ(3u, audio->activeEffectCount());
    audio->resumeAllEffects();
    run(0.5);  // the one-shot has ended and is let go
    EXPECT_EQ(2u, audio->activeEffectCount());
    audio->pauseEffect(loop);
    audio->stopEffect(third);
    EXPECT_EQ(1u, audio->activeEffectCount());
    audio->stopEffect(third);  // twice, and unknown ids, are no-ops
    audio->stopEffect(12345);
    audio->pauseEffect(12345);
    audio->resumeEffect(12345);
    audio->stopAllEffects();
    EXPECT_EQ(0u, audio->activeEffectCount());
    EXPECT_EQ(0.0, rms(channel(run(0.2), 2, 0)));
}

TEST_F(AudioTest, PreloadAndUnloadEffects) {
    add("hit.wav", wav(sine(440, 0.1, kRate, 1), 1, kRate));
    audio->preloadEffect("hit.wav");
    const size_t bytes = static_cast<size_t>(0.1 * kRate) * 2;
    EXPECT_EQ(bytes, player().cachedEffectBytes());
    const unsigned int id = audio->playEffect("hit.wav", true);
    EXPECT_EQ(bytes, player().cachedEffectBytes());  // decoded once
    audio->unloadEffect("hit.wav");
    EXPECT_EQ(0u, player().cachedEffectBytes());
    EXPECT_EQ(0u, audio->activeEffectCount());  // its sound stopped
    audio->resumeEffect(id);
    EXPECT_EQ(0u, audio->activeEffectCount());
    audio->unloadEffect("hit.wav");
    audio->unloadEffect(nullptr);
}

TEST_F(AudioTest, EffectCacheDropsTheLeastRecentlyUsedSilentEffects) {
    for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"})
        add(name, wav(sine(440, 0.1, kRate, 1), 1, kRate));
    const size_t one = static_cast<size_t>(0.1 * kRate) * 2;
    audio->preloadEffect("a.wav");
    player().setEffectCacheLimit(3 * one);
    const unsigned int sounding = audio->playEffect("a.wav", true);
    audio->preloadEffect("b.wav");
    audio->preloadEffect("c.wav");
    audio->preloadEffect("d.wav");  // b goes: a is sounding
    EXPECT_EQ(3 * one, player().cachedEffectBytes());
    EXPECT_EQ(1u, audio->activeEffectCount());
    audio->stopEffect(sounding);
    // No room while the one effect that would have to go is sounding.
    player().setEffectCacheLimit(one);
    const unsigned int c = audio->playEffect("c.wav", true);
    EXPECT_EQ(0u, audio->playEffect("e.wav", true));
    EXPECT_EQ(one, player().cachedEffectBytes());  // the silent ones went
    audio->stopEffect(c);
    EXPECT_NE(0u, audio->playEffect("e.wav", true));
    EXPECT_EQ(one, player().cachedEffectBytes());
}

TEST_F(AudioTest, VoicesAreBounded) {
    add("loop.wav", wav(sine(440, 0.1, kRate, 1), 1, kRate));
    std::vector<unsigned int> ids;
    for (int i = 0; i < 40; ++i) ids.push_back(audio->playEffect("loop.wav", true));
    EXPECT_EQ(CocosDenshion::audio::kMaxVoices, audio->activeEffectCount());
    // The oldest gave their places to the newest.
    audio->stopEffect(ids.front());
    EXPECT_EQ(CocosDenshion::audio::kMaxVoices, audio->activeEffectCount());
    audio->stopEffect(ids.back());
    EXPECT_EQ(CocosDenshion::audio::kMaxVoices - 1, audio->activeEffectCount());
}

TEST_F(AudioTest, EndReleasesEverythingAndStartsAfresh) {
    add("song.wav", wav(sine(440, 0.2, kRate, 2), 2, kRate));
    audio->setBackgroundMusicVolume(0.5f);
    audio->playBackgroundMusic("song.wav", true);
    audio->playEffect("song.wav", true);
    SimpleAudioEngine::end();
    EXPECT_EQ(audio, SimpleAudioEngine::sharedEngine());  // a kept handle stays good
    EXPECT_EQ(nullptr, CocosDenshion::audio::sharedPlayer());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(0u, audio->activeEffectCount());
    EXPECT_FLOAT_EQ(1.0f, audio->getBackgroundMusicVolume());
    audio->playBackgroundMusic("song.wav");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

}  // namespace
