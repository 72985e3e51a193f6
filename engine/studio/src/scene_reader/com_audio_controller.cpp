// CCComAudio and CCComController.
#include "engine/CCNode.h"
#include "engine/SimpleAudioEngine.h"
#include "engine/studio/CCComAudio.h"
#include "engine/studio/CCComController.h"
#include "engine/studio/DictionaryHelper.h"
#include "scene_files.h"

namespace cocos2d {
namespace extension {

namespace {

CocosDenshion::SimpleAudioEngine* audio() { return CocosDenshion::SimpleAudioEngine::sharedEngine(); }

}  // namespace

// ---- CCComAudio ----

CCComAudio::CCComAudio() { m_strName = "Audio"; }
CCComAudio::~CCComAudio() = default;

CCComAudio* CCComAudio::create() {
    auto* com = new CCComAudio();
    com->autorelease();
    return com;
}

bool CCComAudio::init() { return true; }
void CCComAudio::onEnter() {}
void CCComAudio::onExit() {}
bool CCComAudio::isEnabled() const { return m_bEnabled; }
void CCComAudio::setEnabled(bool b) { m_bEnabled = b; }

bool CCComAudio::serialize(void* r) {
    if (!r) return false;
    const SceneComponentData& data = *static_cast<SceneComponentData*>(r);
    scene_reader::ComponentFile file;
    if (!scene_reader::componentFile(data, "CCComAudio", &file)) return false;
    setFile(file.path.c_str());
    setLoop(DICTOOL->getBooleanValue_json(*data.json, "loop"));
    return true;
}

void CCComAudio::setFile(const char* pszFilePath) { m_strFilePath = pszFilePath ? pszFilePath : ""; }

void CCComAudio::end() { CocosDenshion::SimpleAudioEngine::end(); }
void CCComAudio::preloadBackgroundMusic(const char* pszFilePath) {
    audio()->preloadBackgroundMusic(pszFilePath);
}
void CCComAudio::playBackgroundMusic(const char* pszFilePath, bool bLoop) {
    audio()->playBackgroundMusic(pszFilePath, bLoop);
}
void CCComAudio::playBackgroundMusic(const char* pszFilePath) { audio()->playBackgroundMusic(pszFilePath, false); }
void CCComAudio::playBackgroundMusic() { audio()->playBackgroundMusic(m_strFilePath.c_str(), m_bLoop); }
void CCComAudio::stopBackgroundMusic(bool bReleaseData) { audio()->stopBackgroundMusic(bReleaseData); }
void CCComAudio::stopBackgroundMusic() { audio()->stopBackgroundMusic(); }
void CCComAudio::pauseBackgroundMusic() { audio()->pauseBackgroundMusic(); }
void CCComAudio::resumeBackgroundMusic() { audio()->resumeBackgroundMusic(); }
void CCComAudio::rewindBackgroundMusic() { audio()->rewindBackgroundMusic(); }
bool CCComAudio::willPlayBackgroundMusic() { return audio()->willPlayBackgroundMusic(); }
bool CCComAudio::isBackgroundMusicPlaying() { return audio()->isBackgroundMusicPlaying(); }
float CCComAudio::getBackgroundMusicVolume() { return audio()->getBackgroundMusicVolume(); }
void CCComAudio::setBackgroundMusicVolume(float volume) { audio()->setBackgroundMusicVolume(volume); }
float CCComAudio::getEffectsVolume() { return audio()->getEffectsVolume(); }
void CCComAudio::setEffectsVolume(float volume) { audio()->setEffectsVolume(volume); }
unsigned int CCComAudio::playEffect(const char* pszFilePath, bool bLoop) {
    return audio()->playEffect(pszFilePath, bLoop);
}
unsigned int CCComAudio::playEffect(const char* pszFilePath) { return audio()->playEffect(pszFilePath, false); }
unsigned int CCComAudio::playEffect() { return audio()->playEffect(m_strFilePath.c_str(), m_bLoop); }
void CCComAudio::pauseEffect(unsigned int nSoundId) { audio()->pauseEffect(nSoundId); }
void CCComAudio::pauseAllEffects() { audio()->pauseAllEffects(); }
void CCComAudio::resumeEffect(unsigned int nSoundId) { audio()->resumeEffect(nSoundId); }
void CCComAudio::resumeAllEffects() { audio()->resumeAllEffects(); }
void CCComAudio::stopEffect(unsigned int nSoundId) { audio()->stopEffect(nSoundId); }
void CCComAudio::stopAllEffects() { audio()->stopAllEffects(); }
void CCComAudio::preloadEffect(const char* pszFilePath) {
    audio()->preloadEffect(pszFilePath);
}
void CCComAudio::unloadEffect(const char* pszFilePath) { audio()->unloadEffect(pszFilePath); }

// ---- CCComController ----

CCComController::CCComController() { m_strName = "CCComController"; }
CCComController::~CCComController() = default;

CCComController* CCComController::create() {
    auto* com = new CCComController();
    com->autorelease();
    return com;
}

bool CCComController::init() { return true; }

void CCComController::onEnter() {
    m_scriptHandler.executeEvent("enter", this, "CCComController");
}

void CCComController::onExit() { m_scriptHandler.executeEvent("exit", this, "CCComController"); }

void CCComController::update(float delta) {
    retain();
    m_updateHandler.executeSchedule(delta);
    release();
}

bool CCComController::isEnabled() const { return m_bEnabled; }
void CCComController::setEnabled(bool b) { m_bEnabled = b; }

}  // namespace extension
}  // namespace cocos2d
