-- The first script the launch runs: it shows the sample battle's field,
-- then plays the battle on the sample tables of data/ round by round and
-- prints each phase's records and the result.
local director = CCDirector:sharedDirector()
local size = director:getWinSize()
print(string.format("design size %dx%d at %d frames per second",
                    size.width, size.height, math.floor(1 / director:getAnimationInterval() + 0.5)))

-- The data tables are read under the working path: the bundle root, which
-- the file utilities know.
local table1 = "data/battleEffect"
local full = CCFileUtils:sharedFileUtils():fullPathForFilename(table1)
setWorkingPath(full:sub(1, #full - #table1))
initMapInfo("")

local runner = require "luaScript/battle_runner"
local plan = require "luaScript/sample_battle"

local firstScreen = require("luaScript/first_screen").show(plan)
require("luaScript/shader_panel").add(firstScreen)
require("luaScript/hud").show(firstScreen)
require("luaScript/custom_widgets").show(firstScreen)

local lastRound = 0
local result = runner.play(plan, function(phase, round, records)
    if round ~= lastRound then
        print(string.format("-- round %d", round))
        lastRound = round
    end
    print(string.format("%-8s %s", phase, records == "" and "(nothing)" or records))
end)

local names = { [0] = "undecided", [1] = "lost", [2] = "won" }
for race, state in pairs(runner.raceStates(result)) do
    -- scene objects belong to no side (race -1)
    if race >= 0 then print(string.format("race %d %s", race, names[state] or tostring(state))) end
end
tnLuaLog("battle over after " .. lastRound .. " rounds: " .. result)
