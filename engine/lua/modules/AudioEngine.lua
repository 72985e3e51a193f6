-- AudioEngine: the shared SimpleAudioEngine behind short names.
local engine = SimpleAudioEngine:sharedEngine()

AudioEngine = AudioEngine or {}
local M = AudioEngine

-- Background music.
function M.preloadMusic(filename) engine:preloadBackgroundMusic(filename) end
function M.playMusic(filename, isLoop) engine:playBackgroundMusic(filename, isLoop and true or false) end
function M.stopMusic(isReleaseData) engine:stopBackgroundMusic(isReleaseData and true or false) end
function M.pauseMusic() engine:pauseBackgroundMusic() end
function M.resumeMusic() engine:resumeBackgroundMusic() end
function M.rewindMusic() engine:rewindBackgroundMusic() end
function M.willPlayMusic() return engine:willPlayBackgroundMusic() end
function M.isMusicPlaying() return engine:isBackgroundMusicPlaying() end
function M.getMusicVolume() return engine:getBackgroundMusicVolume() end
function M.setMusicVolume(volume) engine:setBackgroundMusicVolume(volume) end

-- Effects: playEffect gives the handle the other calls take.
function M.preloadEffect(filename) engine:preloadEffect(filename) end
function M.unloadEffect(filename) engine:unloadEffect(filename) end
function M.playEffect(filename, isLoop) return engine:playEffect(filename, isLoop and true or false) end
function M.stopEffect(handle) engine:stopEffect(handle) end
function M.pauseEffect(handle) engine:pauseEffect(handle) end
function M.resumeEffect(handle) engine:resumeEffect(handle) end
function M.stopAllEffects() engine:stopAllEffects() end
function M.pauseAllEffects() engine:pauseAllEffects() end
function M.resumeAllEffects() engine:resumeAllEffects() end
function M.getEffectsVolume() return engine:getEffectsVolume() end
function M.setEffectsVolume(volume) engine:setEffectsVolume(volume) end

return M
