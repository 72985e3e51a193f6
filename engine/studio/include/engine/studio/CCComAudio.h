// Sound for a scene object: its file played as an effect or as the
// background music through SimpleAudioEngine, and the engine's other calls
// passed through.
#pragma once

#include <string>

#include "engine/CCComponent.h"

namespace cocos2d {
namespace extension {

class CCComAudio : public CCComponent {
public:
    CCComAudio();
    ~CCComAudio() override;
    static CCComAudio* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool isEnabled() const override;
    void setEnabled(bool b) override;
    // r is a SceneComponentData: the file and loop flag the component names;
    // an effect's file is preloaded.
    bool serialize(void* r) override;

    void end();
    void preloadBackgroundMusic(const char* pszFilePath);
    void playBackgroundMusic(const char* pszFilePath, bool bLoop);
    void playBackgroundMusic(const char* pszFilePath);
    // The component's own file, with its loop flag.
    void playBackgroundMusic();
    void stopBackgroundMusic(bool bReleaseData);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool willPlayBackgroundMusic();
    bool isBackgroundMusicPlaying();
    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);
    float getEffectsVolume();
    void setEffectsVolume(float volume);
    unsigned int playEffect(const char* pszFilePath, bool bLoop);
    unsigned int playEffect(const char* pszFilePath);
    // The component's own file, with its loop flag.
    unsigned int playEffect();
    void pauseEffect(unsigned int nSoundId);
    void pauseAllEffects();
    void resumeEffect(unsigned int nSoundId);
    void resumeAllEffects();
    void stopEffect(unsigned int nSoundId);
    void stopAllEffects();
    void preloadEffect(const char* pszFilePath);
    void unloadEffect(const char* pszFilePath);

    void setFile(const char* pszFilePath);
    const char* getFile() const { return m_strFilePath.c_str(); }
    void setLoop(bool bLoop) { m_bLoop = bLoop; }
    bool isLoop() const { return m_bLoop; }

private:
    std::string m_strFilePath;
    bool m_bLoop = false;
};

}  // namespace extension
}  // namespace cocos2d
