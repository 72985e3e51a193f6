// SimpleAudioEngine from Lua, on the null output: music and effect state,
// volumes, effect ids, end, and the argument rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "audio_fixtures.h"
#include "engine/CCFileUtils.h"
#include "engine/SimpleAudioEngine.h"
#include "script_errors.h"
#include "script_host.h"
#include "temp_dir.h"

using bindings_testing::argError;
using bindings_testing::ScriptHost;

namespace {

class AudioBindings : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LUMIRA_AUDIO_OUTPUT", "null", 1);
        cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        cocos2d::CCFileUtils::sharedFileUtils()->setPopupNotify(false);
        dir.write("song.wav", audio_testing::wav(audio_testing::sine(440, 0.5, 44100, 2), 2, 44100));
        dir.write("hit.wav", audio_testing::wav(audio_testing::sine(880, 0.1, 44100, 1), 1, 44100));
        ASSERT_EQ("", host.run("audio = SimpleAudioEngine:sharedEngine()"));
    }
    void TearDown() override {
        CocosDenshion::SimpleAudioEngine::end();
        cocos2d::CCFileUtils::sharedFileUtils()->setPopupNotify(true);
    }

    lumira_testing::TempDir dir;
    ScriptHost host;
};

TEST_F(AudioBindings, ScriptsDriveTheEngine) {
    struct Row {
        const char* body;
        std::string expect;
    };
    const Row rows[] = {
        {"return tolua.type(audio) .. tostring(audio:willPlayBackgroundMusic())", "SimpleAudioEnginetrue"},
        {"audio:preloadBackgroundMusic('song.wav') audio:playBackgroundMusic('song.wav', true)"
         " return audio:isBackgroundMusicPlaying()",
         "true"},
        {"audio:pauseBackgroundMusic() return audio:isBackgroundMusicPlaying()", "false"},
        {"audio:resumeBackgroundMusic() return audio:isBackgroundMusicPlaying()", "true"},
        {"audio:stopBackgroundMusic() local s = audio:isBackgroundMusicPlaying()"
         " audio:rewindBackgroundMusic() return tostring(s) .. tostring(audio:isBackgroundMusicPlaying())",
         "falsetrue"},
        {"audio:stopBackgroundMusic(true) audio:rewindBackgroundMusic() return audio:isBackgroundMusicPlaying()",
         "false"},
        {"audio:playBackgroundMusic('song.wav') return audio:isBackgroundMusicPlaying()", "true"},
        {"audio:setBackgroundMusicVolume(0.25) audio:setEffectsVolume(2)"
         " return audio:getBackgroundMusicVolume() .. ' ' .. audio:getEffectsVolume()",
         "0.25 1"},
        {"audio:preloadEffect('hit.wav') local a = audio:playEffect('hit.wav')"
         " local b = audio:playEffect('hit.wav', true, 1.5, -0.5, 0.8) local c = audio:playEffect('missing.wav')"
         " return tostring(a > 0 and b > a) .. c",
         "true0"},
        {"local id = audio:playEffect('hit.wav', true) audio:pauseEffect(id) audio:resumeEffect(id)"
         " audio:stopEffect(id) audio:pauseEffect(-1) audio:stopEffect(1e300) return 'ok'",
         "ok"},
        {"audio:playEffect('hit.wav', true) audio:pauseAllEffects() audio:resumeAllEffects() audio:stopAllEffects()"
         " audio:unloadEffect('hit.wav') return 'ok'",
         "ok"},
        {"SimpleAudioEngine['end']() return tostring(audio:isBackgroundMusicPlaying()) .. audio:getEffectsVolume()",
         "false1"},
        {"SimpleAudioEngine['end'](SimpleAudioEngine) audio['end'](audio) audio:playBackgroundMusic('song.wav') return "
         "audio:isBackgroundMusicPlaying()",
         "true"},
        {"return audio:playEffect(nil)", "0"},
        {"return audio:playEffect({})", argError("playEffect", 2, "table", "string")},
        {"return audio:playEffect('hit.wav', 1)", argError("playEffect", 3, "number", "boolean")},
        {"audio:pauseEffect('x')", argError("pauseEffect", 2, "string", "number")},
        {"audio:setEffectsVolume()", argError("setEffectsVolume", 2, "[no object]", "number")},
        {"SimpleAudioEngine.pauseBackgroundMusic()",
         argError("pauseBackgroundMusic", 1, "[no object]", "SimpleAudioEngine")},
        {"SimpleAudioEngine['end'](1)", argError("end", 1, "number", "SimpleAudioEngine")},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.expect, host.outcome(row.body)) << row.body;
    }
}

}  // namespace
