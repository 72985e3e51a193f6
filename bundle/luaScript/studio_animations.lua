-- Animations of the editor's exports on the first screen: an armature that
-- greets in a loop and rests now and then, told by its movement events.
local animations = {}

local START, COMPLETE, LOOP_COMPLETE = 0, 1, 2

-- The greeter stands left of the top band; every third cycle it rests, and
-- when the rest is over it greets again.
function animations.addArmature(scene, size)
    CCArmatureDataManager:sharedArmatureDataManager():addArmatureFileInfo("armature/Greeter.ExportJson")
    local greeter = CCArmature:create("Greeter")
    if not greeter then return nil end
    greeter:setScale(2.5)
    greeter:setPosition(110, size.height - 300)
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

function animations.show(scene, size)
    animations.addArmature(scene, size)
end

return animations
