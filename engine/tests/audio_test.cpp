#include <gtest/gtest.h>

#include "engine/SimpleAudioEngine.h"

using CocosDenshion::SimpleAudioEngine;

namespace {

TEST(AudioTest, KeepsState) {
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    audio->playBackgroundMusic("bgm.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    audio->resumeBackgroundMusic();  // nothing to resume
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    audio->setBackgroundMusicVolume(1.5f);
    EXPECT_FLOAT_EQ(1.0f, audio->getBackgroundMusicVolume());
    audio->setEffectsVolume(-1.0f);
    EXPECT_FLOAT_EQ(0.0f, audio->getEffectsVolume());

    const unsigned int once = audio->playEffect("hit.wav");
    const unsigned int loop = audio->playEffect("rain.wav", true);
    EXPECT_NE(0u, once);
    EXPECT_NE(once, loop);
    EXPECT_EQ(0u, audio->playEffect(nullptr));
    EXPECT_EQ(1u, audio->activeEffectCount());
    audio->stopEffect(loop);
    EXPECT_EQ(0u, audio->activeEffectCount());
    SimpleAudioEngine::end();
}

}  // namespace
