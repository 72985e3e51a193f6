-- Sets up a battle from a description (see sample_battle.lua) and plays it
-- round by round through the battle module, handing each phase's records
-- to a reporter.
local runner = {}

local function addUnit(battle, u)
    local unit = tolua.cast(battle:createNewMapObject(mapObj_actors), "mapControlledObject")
    unit:setTag(u.tag)
    unit:setRaceType(u.race)
    unit:setPosition(u.x, u.y)
    unit:setDir(u.dir[1], u.dir[2])
    unit:setBaseLife(u.life)
    unit:setTotalLife(u.life)
    unit:setCurLife(u.life)
    unit:setUnitLevel(u.level or 1)
    unit:setActionPriority(u.priority or 0)
    unit:setTotalPhysicalAttack(u.physAtk or 0)
    unit:setTotalMagicAttack(u.magicAtk or 0)
    unit:setTotalPhysicalDefense(u.physDef or 0)
    unit:setTotalMagicDefense(u.magicDef or 0)
    unit:setTotalHitValue(u.hit or 0)
    unit:setTotalDodgedValue(u.dodge or 0)
    unit:setTotalCriticalValue(u.critical or 0)
    unit:setMovePoint(u.movePoint or 1)
    unit:setArmorType(u.armor or 0)
    unit:setMaxTargetCount(u.maxTargets or 1)
    unit:setTargetNumber(u.targetNumber or 2)
    unit:setTargetSearchRange(u.searchRange)
    unit:setActiveRange(u.activeRange)
    if u.skill then
        local skill = skillInfo:create()
        skill:setSkillID(u.skill.id)
        skill:setType(u.skill.type or 0)
        for _, effect in ipairs(u.skill.effects) do
            skill:addEffectInfo(effect[1], effect[2])
        end
        unit:addSkill(skill)
    end
    return unit
end

local function addScene(battle, s)
    local scene = tolua.cast(battle:createNewMapObject(mapObj_dynamicObj), "mapSceneObject")
    scene:setTag(s.tag)
    scene:setSceneObjectType(s.type)
    scene:setPosition(s.x, s.y)
    scene:setTotalLife(s.life or 100)
    scene:setCurLife(s.life or 100)
    scene:setTotalPhysicalDefense(s.physDef or 0)
    return scene
end

-- A new instance holding the described field and objects.
function runner.setup(plan)
    for _, row in ipairs(plan.params or {}) do
        setBattleParam(unpack(row))
    end
    local battle = createInstance("battle")
    battle:setMapSize(plan.mapWidth, plan.mapHeight)
    battle:setSensitiveRange(0, 0, plan.mapWidth - 1, plan.mapHeight - 1)
    for _, move in ipairs(plan.raceMoves or {}) do
        battle:setRaceMove(unpack(move))
    end
    for _, u in ipairs(plan.units or {}) do addUnit(battle, u) end
    for _, s in ipairs(plan.scene or {}) do addScene(battle, s) end
    return battle
end

-- The state of each race in a battle result: { [race] = state }.
function runner.raceStates(result)
    local states = {}
    for race, state in result:gmatch("%[(%-?%d+),(%-?%d+),%-?%d+,%-?%d+%]") do
        states[tonumber(race)] = tonumber(state)
    end
    return states
end

-- A battle is decided once no race is still undecided (state 0).
function runner.decided(result)
    for _, state in pairs(runner.raceStates(result)) do
        if state == 0 then return false end
    end
    return true
end

-- Plays up to plan.maxRounds rounds: the movement phase of each race in
-- plan.moves, then the battle phase. report(phase, round, records) gets the
-- records of each phase ("move <race>", "battle") and the result ("result").
-- Returns the last result; the instance is released.
function runner.play(plan, report)
    local battle = runner.setup(plan)
    local result = battle:getBattleResult()
    for round = 1, plan.maxRounds do
        battle:beginRound()
        for _, move in ipairs(plan.moves) do
            battle:beginRoundMove(move[1], move[2])
            report("move " .. move[1], round, battle:getMapObjectAction())
        end
        battle:beginRoundBattle()
        report("battle", round, battle:getMapObjectAction())
        result = battle:getBattleResult()
        report("result", round, result)
        if runner.decided(result) then break end
    end
    battle:release()
    return result
end

return runner
