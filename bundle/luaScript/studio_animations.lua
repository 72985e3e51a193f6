-- Animations of the editors' files on the first screen: an armature that
-- greets in a loop and rests now and then, told by its movement events, and
-- a UI animation of a layout: a beacon that rises and sinks in the corner
-- its relative layout gives it.
local animations = {}

local START, COMPLETE, LOOP_COMPLETE = 0, 1, 2

-- The greeter stands on the field's left side; every third cycle it rests,
-- and when the rest is over it greets again.
function animations.addArmature(scene, size)
    CCArmatureDataManager:sharedArmatureDataManager():addArmatureFileInfo("armature/Greeter.ExportJson")
    local greeter = CCArmature:create("Greeter")
    if not greeter then return nil end
    greeter:setScale(2)
    greeter:setPosition(128, size.height / 2 - 104)
    scene:addChild(greeter, 5)

    local cycles = 0
    local animation = greeter:getAnimation()
    animation:registerEventScript(function(_, kind, movement)
        if kind == LOOP_COMPLETE then
            cycles = cycles + 1
            if cycles % 3 == 0 then animation:play("rest") end
        elseif kind == COMPLETE and movement == "rest" then
            animation:play("greet")
        end
    end)
    animation:play("greet")
    return greeter
end

-- The beacon's keyframes were laid out in the editor for another screen;
-- its layout parameter (right bottom, margins 8 and 40) moves the whole path
-- to this one at the first play. Each rise and sink is one run.
function animations.addUIAction(scene)
    local layer = GUIReader:shareReader():widgetFromJsonFile("ui/beacon.json")
    if not layer then return nil end
    scene:addChild(layer, 6)
    local runs = 0
    local pulse = ActionManager:shareManager():getActionByName("beacon.json", "pulse")
    if not pulse then return layer end
    pulse:registerEventScript(function(action)
        runs = runs + 1
        if runs % 10 == 0 then print(string.format("%s: %d runs", action:getName(), runs)) end
    end)
    pulse:play()
    return layer
end

function animations.show(scene, size)
    animations.addArmature(scene, size)
    animations.addUIAction(scene)
end

return animations
