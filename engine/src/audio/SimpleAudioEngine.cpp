#include "engine/SimpleAudioEngine.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_player.h"

namespace CocosDenshion {

namespace {

SimpleAudioEngine* s_pEngine = nullptr;

float clampVolume(float v) {
    if (!(v > 0.0f)) {
        return 0.0f;
    }
    return std::min(v, 1.0f);
}

// pitch 1/16..16 (NaN 1), pan -1..1 (NaN 0).
float clampPitch(float v) { return std::isnan(v) ? 1.0f : std::clamp(v, 1.0f / 16, 16.0f); }
float clampPan(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f); }

}  // namespace

SimpleAudioEngine::SimpleAudioEngine() = default;
SimpleAudioEngine::~SimpleAudioEngine() = default;

SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
    if (!s_pEngine) {
        // Never deleted: scripts keep plain handles to it (see end()), and
        // OpenAL may be unloaded before static destructors run.
        s_pEngine = new SimpleAudioEngine();
    }
    return s_pEngine;
}

void SimpleAudioEngine::end() {
    if (s_pEngine) {
        s_pEngine->release();
    }
}

void SimpleAudioEngine::release() {
    m_pPlayer.reset();
    m_musicPath.clear();
    m_musicVolume = 1.0f;
    m_effectsVolume = 1.0f;
}

audio::Player* SimpleAudioEngine::player(bool open) {
    if (!m_pPlayer && open) {
        m_pPlayer = audio::Player::open();
        if (m_pPlayer) {
            m_pPlayer->music().setVolume(m_musicVolume);
        }
    }
    return m_pPlayer.get();
}

// ---- music ----------------------------------------------------------------

void SimpleAudioEngine::preloadBackgroundMusic(const char* pszFilePath) {
    if (!pszFilePath || !*pszFilePath) {
        return;
    }
    if (audio::Player* p = player(true)) {
        p->preloadMusic(pszFilePath);
    }
}

void SimpleAudioEngine::playBackgroundMusic(const char* pszFilePath, bool bLoop) {
    if (!pszFilePath || !*pszFilePath) {
        return;
    }
    m_musicPath = pszFilePath;
    if (audio::Player* p = player(true)) {
        p->playMusic(m_musicPath, bLoop);
    }
}

void SimpleAudioEngine::stopBackgroundMusic(bool bReleaseData) {
    if (audio::Player* p = player(false)) {
        if (bReleaseData) {
            p->releaseMusic();
        } else {
            p->music().stop();
        }
    }
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    if (audio::Player* p = player(false)) {
        p->music().pause();
    }
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    if (audio::Player* p = player(false)) {
        p->music().resume();
    }
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    if (audio::Player* p = player(false)) {
        p->music().rewind();
    }
}

bool SimpleAudioEngine::willPlayBackgroundMusic() { return player(true) != nullptr; }

bool SimpleAudioEngine::isBackgroundMusicPlaying() const { return m_pPlayer && m_pPlayer->music().playing(); }

bool SimpleAudioEngine::isBackgroundMusicPaused() const { return m_pPlayer && m_pPlayer->music().paused(); }

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    m_musicVolume = clampVolume(volume);
    if (audio::Player* p = player(false)) {
        p->music().setVolume(m_musicVolume);
    }
}

// ---- effects ----------------------------------------------------------------

void SimpleAudioEngine::setEffectsVolume(float volume) {
    m_effectsVolume = clampVolume(volume);
    if (audio::Player* p = player(false)) {
        p->setEffectsVolume(m_effectsVolume);
    }
}

unsigned int SimpleAudioEngine::playEffect(const char* pszFilePath, bool bLoop, float pitch, float pan, float gain) {
    if (!pszFilePath || !*pszFilePath) {
        return 0;
    }
    audio::Player* p = player(true);
    if (!p) {
        return 0;
    }
    audio::EffectParams params;
    params.loop = bLoop;
    params.pitch = clampPitch(pitch);
    params.pan = clampPan(pan);
    params.gain = clampVolume(gain);
    return p->playEffect(pszFilePath, params, m_effectsVolume);
}

void SimpleAudioEngine::pauseEffect(unsigned int nSoundId) {
    if (audio::Player* p = player(false)) {
        p->pauseEffect(nSoundId);
    }
}

void SimpleAudioEngine::pauseAllEffects() {
    if (audio::Player* p = player(false)) {
        p->pauseAllEffects();
    }
}

void SimpleAudioEngine::resumeEffect(unsigned int nSoundId) {
    if (audio::Player* p = player(false)) {
        p->resumeEffect(nSoundId);
    }
}

void SimpleAudioEngine::resumeAllEffects() {
    if (audio::Player* p = player(false)) {
        p->resumeAllEffects();
    }
}

void SimpleAudioEngine::stopEffect(unsigned int nSoundId) {
    if (audio::Player* p = player(false)) {
        p->stopEffect(nSoundId);
    }
}

void SimpleAudioEngine::stopAllEffects() {
    if (audio::Player* p = player(false)) {
        p->stopAllEffects();
    }
}

void SimpleAudioEngine::preloadEffect(const char* pszFilePath) {
    if (!pszFilePath || !*pszFilePath) {
        return;
    }
    if (audio::Player* p = player(true)) {
        p->preloadEffect(pszFilePath);
    }
}

void SimpleAudioEngine::unloadEffect(const char* pszFilePath) {
    if (!pszFilePath) {
        return;
    }
    if (audio::Player* p = player(false)) {
        p->unloadEffect(pszFilePath);
    }
}

unsigned int SimpleAudioEngine::activeEffectCount() const {
    return m_pPlayer ? static_cast<unsigned int>(m_pPlayer->activeEffects()) : 0;
}

audio::Player* audio::sharedPlayer() { return s_pEngine ? s_pEngine->m_pPlayer.get() : nullptr; }

void advanceAudio(float dt) {
    if (s_pEngine && s_pEngine->m_pPlayer) {
        s_pEngine->m_pPlayer->advance(dt);
    }
}

}  // namespace CocosDenshion
