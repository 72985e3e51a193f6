-- The library's scenario battles (battle/tests/scenarios) set up and played
-- from Lua through the battle module, one call per field as the native
-- runner makes them. `testSeed(n)` is the test's: it seeds the generator
-- right after the first beginRound, as the native runner does.
local scenarios = {}

-- One object, set up by a chain of calls like the native ObjectSetup.
local Setup = {}
Setup.__index = Setup

local function object(battle, kind, tag, race, x, y, active)
    local o = battle:createNewMapObject(kind, active ~= false)
    o:setTag(tag)
    o:setRaceType(race)
    o:setPosition(x, y)
    return setmetatable({ o = o, battle = battle }, Setup)
end

function Setup:life(life)
    self.o:setBaseLife(life) self.o:setTotalLife(life) self.o:setCurLife(life)
    return self
end
function Setup:attack(physical, magic)
    self.o:setTotalPhysicalAttack(physical) self.o:setTotalMagicAttack(magic or 0)
    return self
end
function Setup:defence(physical, magic)
    self.o:setTotalPhysicalDefense(physical) self.o:setTotalMagicDefense(magic or 0)
    return self
end
function Setup:heal(heal, cure)
    self.o:setTotalHeal(heal) self.o:setTotalCureVal(cure or 0)
    return self
end
function Setup:targets(count) self.o:setMaxTargetCount(count) return self end
function Setup:ranges(search, active)
    self.o:setTargetSearchRange(search) self.o:setActiveRange(active)
    return self
end
function Setup:priority(priority) self.o:setActionPriority(priority) return self end
function Setup:dir(x, y) self.o:setDir(x, y) return self end
function Setup:hidden() self.o:setHideFlag(true) return self end
function Setup:skill(id, kind, effects)
    local skill = skillInfo:create()
    skill:setSkillID(id)
    skill:setType(kind)
    for _, effect in ipairs(effects) do skill:addEffectInfo(effect[1], effect[2]) end
    self.o:addSkill(skill)
    return self
end

local function unit(battle, tag, race, x, y, active)
    return object(battle, mapObj_actors, tag, race, x, y, active)
end

local function sceneObject(battle, tag, x, y, kind)
    local setup = object(battle, mapObj_dynamicObj, tag, -1, x, y)
    tolua.cast(setup.o, "mapSceneObject"):setSceneObjectType(kind)
    return setup
end

-- Decided once a side has won, or no side is still undecided.
local function decided(result)
    local any, open = false, false
    for state in result:gmatch("%[%-?%d+,(%-?%d+),%-?%d+,%-?%d+%]") do
        any = true
        if state == "2" then return true end
        if state == "0" then open = true end
    end
    return any and not open
end

-- The transcript of the native runner, line for line.
local function play(battle, moves, maxRounds, seed, beforeRound)
    local out = {}
    local function line(text) out[#out + 1] = text .. "\n" end
    for round = 1, maxRounds do
        if beforeRound then beforeRound(battle, round) end
        battle:beginRound()
        if round == 1 then testSeed(seed) end
        line("round " .. round)
        for _, move in ipairs(moves) do
            battle:beginRoundMove(move[1], move[2])
            line("move " .. move[1] .. ": " .. battle:getMapObjectAction())
        end
        battle:beginRoundBattle()
        line("battle: " .. battle:getMapObjectAction())
        line("result: " .. battle:getBattleResult())
        if decided(battle:getBattleResult()) then
            line("decided after round " .. round)
            return table.concat(out)
        end
    end
    line("undecided after " .. maxRounds .. " rounds")
    return table.concat(out)
end

local auto = move_strategy_autoMonster

function scenarios.skirmish()
    local b = createInstance("skirmish")
    b:setMapSize(8, 10)
    b:setSensitiveRange(0, 0, 7, 9)
    unit(b, 1, 1, 2, 1):life(400):attack(80):defence(20):ranges(1, 4):targets(1)
        :skill(100001, 0, { { 1001, 100 } })
    unit(b, 2, 1, 4, 1):life(300):attack(70):defence(10):ranges(1, 4):targets(1)
        :skill(100002, 1, { { 1001, 100 }, { 1004, 30 } })
    unit(b, 3, 1, 3, 0):life(250):heal(60):ranges(2, 4):targets(-1)
        :skill(100003, 0, { { 1003, 100 } })
    unit(b, 11, 2, 2, 8):dir(1, -1):life(250):attack(60):defence(10):ranges(1, 4)
        :targets(1):skill(100011, 0, { { 1001, 70 }, { 1002, 30 } })
    unit(b, 12, 2, 4, 8):dir(1, -1):life(250):attack(60):defence(10):ranges(1, 4)
        :targets(1):skill(100011, 0, { { 1001, 70 }, { 1002, 30 } })
    unit(b, 13, 2, 6, 9):dir(1, -1):life(180):attack(50):ranges(3, 4):targets(2)
        :skill(100013, 2, { { 1001, 80 }, { 1004, 60 } })
    local transcript = play(b, { { 1, auto }, { 2, auto } }, 30, 20261212)
    b:release()
    return transcript
end

function scenarios.treasure_and_breakers()
    local b = createInstance("treasure")
    b:setMapSize(9, 9)
    b:setSensitiveRange(0, 0, 8, 8)
    sceneObject(b, 30, 4, 4, SCENE_OBJECT_TYPE_TREASURE):life(1000):ranges(1, 0):priority(9)
    sceneObject(b, 31, 2, 4, SCENE_OBJECT_TYPE_HOUSE):life(200):defence(30)
    sceneObject(b, 32, 6, 4, SCENE_OBJECT_TYPE_ROCK):life(100)
    sceneObject(b, 33, 3, 6, SCENE_OBJECT_TYPE_MAGMA):life(50)
    unit(b, 1, 1, 2, 2):life(300):attack(60):defence(10):ranges(1, 4):targets(1)
        :skill(200001, 0, { { 1010, 100 }, { 1011, 100 } }):skill(100001, 0, { { 1002, 100 } })
    unit(b, 2, 1, 4, 2):life(300):attack(70):defence(10):ranges(1, 4):targets(1)
        :skill(100002, 0, { { 1001, 100 } })
    unit(b, 11, 2, 4, 7):dir(1, -1):life(260):attack(55):defence(15):ranges(1, 4)
        :targets(1):skill(100011, 0, { { 1001, 100 } })
    unit(b, 12, 2, 5, 7):dir(1, -1):life(260):attack(55):defence(15):ranges(1, 4)
        :targets(1):skill(100011, 0, { { 1001, 100 } })
    local transcript = play(b, { { 1, auto }, { 2, auto } }, 30, 77)
    b:release()
    return transcript
end

function scenarios.auras_and_statuses()
    local b = createInstance("auras")
    b:setMapSize(8, 10)
    b:setSensitiveRange(0, 0, 7, 9)
    unit(b, 1, 1, 3, 2):life(300):attack(60):defence(15):ranges(1, 4):targets(1)
        :skill(300001, 0, { { 1005, 100 }, { 1006, 100 }, { 1013, 100 } })
        :skill(100001, 0, { { 1001, 100 } })
    unit(b, 2, 1, 2, 2):life(260):attack(65):defence(10):ranges(1, 4):targets(1)
        :skill(100002, 1, { { 1001, 100 }, { 1007, 40 } })
    unit(b, 3, 1, 4, 2):life(260):attack(55):defence(10):ranges(1, 4):targets(1)
        :skill(200003, 0, { { 1008, 100 }, { 1012, 100 } }):skill(100003, 0, { { 1001, 100 } })
    unit(b, 11, 2, 3, 7):dir(1, -1):life(280):attack(60):defence(10):ranges(1, 4)
        :targets(1):skill(100011, 1, { { 1001, 100 }, { 1014, 50 } })
    unit(b, 12, 2, 2, 7):dir(1, -1):life(240):attack(55):defence(10):ranges(1, 4)
        :targets(1):skill(200012, 0, { { 1015, 100 } }):skill(100012, 0, { { 1001, 100 } })
    unit(b, 13, 2, 4, 7):dir(1, -1):life(240):attack(55):defence(10):ranges(1, 4)
        :targets(1):skill(200012, 0, { { 1015, 100 } }):skill(100012, 0, { { 1001, 100 } })
    local transcript = play(b, { { 1, auto }, { 2, auto } }, 30, 9)
    b:release()
    return transcript
end

function scenarios.march_summons_reserve()
    local b = createInstance("march")
    b:setMapSize(7, 12)
    b:setSensitiveRange(0, 0, 6, 11)
    b:setControlledLine(30)
    b:setRaceMoveLimit(8)
    unit(b, 1, 1, 2, 1):life(350):attack(75):defence(15):ranges(1, 4):targets(1)
        :skill(100001, 0, { { 1001, 100 } })
    unit(b, 2, 1, 4, 1):life(350):attack(75):defence(15):ranges(1, 4):targets(1)
        :skill(100001, 0, { { 1001, 100 } })
    unit(b, 3, 1, 3, 0):life(220):attack(20):ranges(1, 4):targets(1)
        :skill(100003, 1, { { 1009, 100 }, { 1001, 100 } })
    unit(b, 50, 1, 0, 0, false):life(80):attack(40):ranges(1, 4):targets(1)
        :skill(100050, 0, { { 1002, 100 } })
    unit(b, 11, 2, 3, 8):dir(1, -1):life(300):attack(60):defence(10):ranges(1, 4)
        :targets(1):skill(100011, 0, { { 1001, 100 } })
    unit(b, 12, 2, 3, 11, false):dir(1, -1):hidden():life(300):attack(60):defence(10)
        :ranges(1, 4):targets(1):skill(100011, 0, { { 1001, 100 } })
    local function script(battle, round)
        if round <= 2 then battle:setRaceMove(1, 0, 0, 11, race_move_type_manual) end
        if round == 4 then
            local reserve = battle:activeMapObjectByTag(12)
            if reserve then
                local tag = reserve:getTag()
                battle:processActivingObject()
                battle:setMapObjectPosition(tag, 3, 11)
            end
        end
    end
    local transcript = play(b, { { 1, move_strategy_manual }, { 2, auto } }, 30, 4242, script)
    b:release()
    return transcript
end

return scenarios
