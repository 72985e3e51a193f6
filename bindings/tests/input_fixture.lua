-- A screen as a script builds one: a menu of two image buttons and a layer
-- that follows one touch, each logging what it hears. Touches are sent the
-- way the platform sends them, through the GL view.
local fixture = {}

local view = CCEGLView:sharedOpenGLView()

-- One touch phase at a GL point of the 64 x 48 test frame.
function fixture.touch(phase, id, x, y)
    local send = {began = view.handleTouchesBegin, moved = view.handleTouchesMove,
                  ended = view.handleTouchesEnd, cancelled = view.handleTouchesCancel}
    send[phase](view, 1, {id}, {x}, {48 - y})
end

function fixture.tap(x, y)
    fixture.touch('began', 1, x, y)
    fixture.touch('ended', 1, x, y)
end

function fixture.build(log)
    local scene = CCScene:create()

    -- Two 4 x 4 buttons centred at (10, 10) and (30, 10) of the window.
    local items = CCArray:create()
    for i, x in ipairs({10, 30}) do
        local item = CCMenuItemImage:create('red.png', 'red.png')
        item:setPosition(ccp(x - 32, 10 - 24))  -- the menu's origin is the window's centre
        item:setTag(i)
        item:registerScriptTapHandler(function(tag, sender)
            log[#log + 1] = 'tap ' .. tag .. ' ' .. tolua.type(sender)
        end)
        items:addObject(item)
    end
    local menu = CCMenu:createWithArray(items)
    scene:addChild(menu, 1, 10)

    -- A layer that claims what the menu leaves: one touch at a time.
    local layer = CCLayer:create()
    layer:registerScriptTouchHandler(function(event, x, y)
        log[#log + 1] = event .. ' ' .. x .. ' ' .. y
        return true
    end, false, 0, true)
    layer:setTouchEnabled(true)
    scene:addChild(layer, 0, 11)

    CCDirector:sharedDirector():runWithScene(scene)
    return scene
end

return fixture
