// The audio interface: background music streamed from Ogg Vorbis, MP3 or WAV
// files and effects decoded once and cached by path, read through the
// decrypting reader and played through OpenAL Soft (see audio/ in the
// sources). The sound libraries and the device are opened by the first sound
// loaded or played; without a device a null output still decodes and
// advances with the director's time. Main thread only.
#pragma once

#include <memory>
#include <string>

namespace CocosDenshion {

namespace audio {
class Player;
Player* sharedPlayer();
}  // namespace audio

class SimpleAudioEngine {
public:
    // The one instance. end() releases what it holds (device, sounds,
    // state); the instance itself stays, so a handle kept by a script never
    // dangles, and the next use starts afresh.
    static SimpleAudioEngine* sharedEngine();
    static void end();

    // Reads and opens the track, so that playing it starts at once.
    void preloadBackgroundMusic(const char* pszFilePath);
    // Stops the current track and plays this one from its start. A file that
    // cannot be read or decoded gives one console line and no music.
    void playBackgroundMusic(const char* pszFilePath, bool bLoop = false);
    // bReleaseData also drops the track's data.
    void stopBackgroundMusic(bool bReleaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Plays the current track again from its start.
    void rewindBackgroundMusic();
    // Whether a sound output (a device, or the null output) can be opened.
    bool willPlayBackgroundMusic();
    // Playing (not paused, not stopped, not ended).
    bool isBackgroundMusicPlaying() const;
    bool isBackgroundMusicPaused() const;
    const std::string& getBackgroundMusicPath() const { return m_musicPath; }

    // Volumes run from 0 to 1; values outside are clamped, NaN is 0.
    float getBackgroundMusicVolume() const { return m_musicVolume; }
    void setBackgroundMusicVolume(float volume);
    float getEffectsVolume() const { return m_effectsVolume; }
    void setEffectsVolume(float volume);

    // Ids start at 1; 0 means no effect (nothing to play, or a file that
    // cannot be read or decoded). pitch is clamped to 1/16..16 (NaN 1), pan
    // to -1 (left)..1 (right) (NaN 0), gain to 0..1 (NaN 0); the effects
    // volume scales the gain.
    unsigned int playEffect(const char* pszFilePath, bool bLoop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    void pauseEffect(unsigned int nSoundId);
    void pauseAllEffects();
    void resumeEffect(unsigned int nSoundId);
    void resumeAllEffects();
    void stopEffect(unsigned int nSoundId);
    void stopAllEffects();
    void preloadEffect(const char* pszFilePath);
    // Stops the effect's sounds and drops its data.
    void unloadEffect(const char* pszFilePath);
    // How many effects are playing or paused.
    unsigned int activeEffectCount() const;

private:
    SimpleAudioEngine();
    ~SimpleAudioEngine();
    audio::Player* player(bool open);
    void release();

    std::unique_ptr<audio::Player> m_pPlayer;  // made by the first sound
    std::string m_musicPath;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;

    friend audio::Player* audio::sharedPlayer();
    friend void advanceAudio(float dt);
};

// The director's clock, each frame: keeps the music's stream fed, lets
// finished effects go and, on the null output, mixes dt seconds. Nothing
// before the first sound.
void advanceAudio(float dt);

}  // namespace CocosDenshion
