// The audio interface. Nothing in this system plays sound: the engine keeps
// the state the scripts set (volumes, what is playing or paused) and answers
// from it.
#pragma once

#include <map>
#include <string>

namespace CocosDenshion {

class SimpleAudioEngine {
public:
    static SimpleAudioEngine* sharedEngine();
    static void end();

    void preloadBackgroundMusic(const char* pszFilePath);
    void playBackgroundMusic(const char* pszFilePath, bool bLoop = false);
    void stopBackgroundMusic(bool bReleaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool willPlayBackgroundMusic() { return false; }
    bool isBackgroundMusicPlaying() const { return m_musicState == State::Playing; }
    bool isBackgroundMusicPaused() const { return m_musicState == State::Paused; }
    const std::string& getBackgroundMusicPath() const { return m_musicPath; }

    float getBackgroundMusicVolume() const { return m_musicVolume; }
    void setBackgroundMusicVolume(float volume);
    float getEffectsVolume() const { return m_effectsVolume; }
    void setEffectsVolume(float volume);

    // Ids start at 1; 0 means no effect.
    unsigned int playEffect(const char* pszFilePath, bool bLoop = false);
    void pauseEffect(unsigned int nSoundId);
    void pauseAllEffects();
    void resumeEffect(unsigned int nSoundId);
    void resumeAllEffects();
    void stopEffect(unsigned int nSoundId);
    void stopAllEffects();
    void preloadEffect(const char* pszFilePath) { (void)pszFilePath; }
    void unloadEffect(const char* pszFilePath) { (void)pszFilePath; }
    // How many effects are playing or paused (looping ones; others end at once).
    unsigned int activeEffectCount() const { return static_cast<unsigned int>(m_effects.size()); }

private:
    SimpleAudioEngine() = default;
    enum class State { Stopped, Playing, Paused };
    State m_musicState = State::Stopped;
    std::string m_musicPath;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    unsigned int m_nextEffectId = 1;
    std::map<unsigned int, bool> m_effects;  // id -> paused
};

}  // namespace CocosDenshion
