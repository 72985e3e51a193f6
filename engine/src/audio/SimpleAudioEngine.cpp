#include "engine/SimpleAudioEngine.h"

#include <algorithm>

namespace CocosDenshion {

namespace {
SimpleAudioEngine* s_pEngine = nullptr;

float clampVolume(float v) {
    if (!(v > 0.0f)) {
        return 0.0f;
    }
    return std::min(v, 1.0f);
}
}  // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
    if (!s_pEngine) {
        s_pEngine = new SimpleAudioEngine();
    }
    return s_pEngine;
}

void SimpleAudioEngine::end() {
    delete s_pEngine;
    s_pEngine = nullptr;
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* pszFilePath) { (void)pszFilePath; }

void SimpleAudioEngine::playBackgroundMusic(const char* pszFilePath, bool bLoop) {
    (void)bLoop;
    m_musicPath = pszFilePath ? pszFilePath : "";
    m_musicState = m_musicPath.empty() ? State::Stopped : State::Playing;
}

void SimpleAudioEngine::stopBackgroundMusic(bool bReleaseData) {
    (void)bReleaseData;
    m_musicState = State::Stopped;
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    if (m_musicState == State::Playing) {
        m_musicState = State::Paused;
    }
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    if (m_musicState == State::Paused) {
        m_musicState = State::Playing;
    }
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    if (!m_musicPath.empty()) {
        m_musicState = State::Playing;
    }
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) { m_musicVolume = clampVolume(volume); }

void SimpleAudioEngine::setEffectsVolume(float volume) { m_effectsVolume = clampVolume(volume); }

unsigned int SimpleAudioEngine::playEffect(const char* pszFilePath, bool bLoop) {
    if (!pszFilePath || !*pszFilePath) {
        return 0;
    }
    const unsigned int id = m_nextEffectId++;
    if (m_nextEffectId == 0) {
        m_nextEffectId = 1;
    }
    if (bLoop) {
        m_effects[id] = false;
    }
    return id;
}

void SimpleAudioEngine::pauseEffect(unsigned int nSoundId) {
    auto it = m_effects.find(nSoundId);
    if (it != m_effects.end()) {
        it->second = true;
    }
}

void SimpleAudioEngine::pauseAllEffects() {
    for (auto& e : m_effects) {
        e.second = true;
    }
}

void SimpleAudioEngine::resumeEffect(unsigned int nSoundId) {
    auto it = m_effects.find(nSoundId);
    if (it != m_effects.end()) {
        it->second = false;
    }
}

void SimpleAudioEngine::resumeAllEffects() {
    for (auto& e : m_effects) {
        e.second = false;
    }
}

void SimpleAudioEngine::stopEffect(unsigned int nSoundId) { m_effects.erase(nSoundId); }

void SimpleAudioEngine::stopAllEffects() { m_effects.clear(); }

}  // namespace CocosDenshion
