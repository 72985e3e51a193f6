-- A scene of a blue layer and two sprites of red.png (4 x 4 red texels),
-- built as a screen script would. Each piece is tagged for the test to find.
local fixture = {}

function fixture.build(log)
    local scene = CCScene:create()
    scene:registerScriptHandler(function(event) log[#log + 1] = "scene " .. event end)

    local layer = CCLayerColor:create(ccc4(0, 0, 255, 255), 40, 30)
    layer:setPosition(ccp(4, 6))
    scene:addChild(layer, 0, 1)

    -- anchored at its centre, 10 right and 8 up of the layer's corner
    local plain = CCSprite:create("red.png")
    plain:setPosition(10, 8)
    layer:addChild(plain, 1, 2)
    plain:registerScriptHandler(function(event) log[#log + 1] = "plain " .. event end)

    -- twice the size, turned a quarter clockwise, its corner at the anchor
    local turned = CCSprite:create("red.png")
    turned:setAnchorPoint(ccp(0, 0))
    turned:setScale(2)
    turned:setRotation(90)
    turned:setPosition(ccp(30, 20))
    layer:addChild(turned, 2, 3)

    CCDirector:sharedDirector():runWithScene(scene)
    return scene
end

return fixture
