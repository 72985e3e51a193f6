-- The custom layout widgets on the first screen: a panel of our own layout
-- (ui/custom_widgets.json) over the field's empty rows, with a label with
-- stroke and shadow, a label drawn by the stroke shader, a rich-text label
-- that grows while pressed and a particle widget whose sparks start again
-- when the rich label is tapped.
local widgets = {}

local PARTICLES = 43226767  -- the particle widget's system

function widgets.show(scene)
    local root = GUIReader:shareReader():widgetFromJsonFile("ui/custom_widgets.json")
    if not root then return nil end
    local group = TouchGroup:create()
    group:addWidget(root)
    scene:addChild(group, 7)

    local sparks = tolua.cast(UIHelper:seekWidgetByName(root, "sparks"), "CustomParticleWidget")
    local rich = tolua.cast(UIHelper:seekWidgetByName(root, "rich"), "CustomLabelRich")
    rich:registerScriptHandler(function(event)
        if event == "releaseUp" then
            print("custom widgets: " .. rich:getStringValue())
            if sparks:getNodeByTag(PARTICLES) then sparks:playParticle() end
        end
    end)
    return root
end

return widgets
