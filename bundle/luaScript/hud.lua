-- The heads-up bar of the first screen, between the title and the field: a
-- layout in the UI editor's format (ui/hud.json, our own images) read by the
-- layout reader, in a touch group over the scene. The Fight button, the auto
-- check box and the round skill button (hit only on its disc, by its mask)
-- answer through their script handlers.
local hud = {}

local function find(root, name, class)
    local widget = UIHelper:seekWidgetByName(root, name)
    return widget and tolua.cast(widget, class)
end

function hud.show(scene)
    local root = GUIReader:shareReader():widgetFromJsonFile("ui/hud.json")
    if not root then return nil end
    local group = TouchGroup:create()
    group:addWidget(root)
    scene:addChild(group, 10)

    local hp = find(root, "hp", "LoadingBar")
    local skill = find(root, "skill", "Button")
    skill:loadTextureMask("ui/round_button.mask")

    find(root, "fight", "Button"):registerScriptHandler(function(event)
        if event == "releaseUp" then
            hp:setPercent(hp:getPercent() - 10)
            print("hud: fight")
        end
    end)
    find(root, "auto", "CheckBox"):registerScriptHandler(function(event)
        if event == "selected" or event == "unSelected" then print("hud: auto " .. event) end
    end)
    skill:registerScriptHandler(function(event)
        if event == "releaseUp" then
            hp:setPercent(100)
            print("hud: skill")
        end
    end)
    return root
end

return hud
