-- The first screen: the sample battle's field, a board of tiles with each
-- unit and scene object at its starting cell, over a gradient backdrop.
local screen = {}

local TILE = 64
local tokens = { [1] = "images/unit_blue.png", [2] = "images/unit_red.png" }
local props = { [SCENE_OBJECT_TYPE_ROCK] = "images/rock.png", [SCENE_OBJECT_TYPE_TREE] = "images/tree.png" }

-- A sprite at the centre of a cell, or nothing when its image is missing.
local function place(board, image, x, y, z, tag)
    local sprite = image and CCSprite:create(image)
    if sprite then
        sprite:setPosition((x + 0.5) * TILE, (y + 0.5) * TILE)
        board:addChild(sprite, z, tag)
    end
    return sprite
end

-- A rich-text title above the field: coloured, bold and underlined spans, a
-- stroke and a shadow, and a link whose block lights up while pressed.
local function addRichTitle(scene, size, plan)
    -- link blocks add their colour to what is behind them: bg and bg_click are
    -- written already scaled by their alpha
    local text = string.format(
        "[b]Lumira[/b] sample battle: [color=FFFFD24A]%d x %d[/color] field, " ..
        "[color=FF8FB8FF]blue[/color] against [color=FFFF7A7A]red[/color]\n" ..
        "[u]round by round[/u] in the log, [link bg=50142850 bg_click=A0285AA0]print the sides[/link]",
        plan.mapWidth, plan.mapHeight)
    local title = CCRichLabelTTF:create(text, "Helvetica", 26, CCSizeMake(size.width - 40, 0), kCCTextAlignmentCenter)
    title:enableStroke(ccc3(10, 16, 32), 1)
    -- the shadow colour is a signed 32-bit AARRGGBB: 0xAA000000 written as a negative number
    title:enableShadow(CCSizeMake(2, -2), 0xAA000000 - 0x100000000, 1)
    title:setPosition(size.width / 2, size.height - 80)
    scene:addChild(title)
    -- the link's callback; set again after every setString, whose new links start without one
    title:setLinkTarget(0, CCCallFunc:create(function()
        for _, unit in ipairs(plan.units) do
            print(string.format("unit %d of race %d at (%d, %d)", unit.tag, unit.race, unit.x, unit.y))
        end
    end))
    return title
end

function screen.show(plan)
    local director = CCDirector:sharedDirector()
    local size = director:getWinSize()
    local scene = CCScene:create()

    scene:addChild(CCLayerGradient:create(ccc4(40, 64, 112, 255), ccc4(10, 16, 32, 255)))

    local board = CCNode:create()
    board:setContentSize(CCSizeMake(plan.mapWidth * TILE, plan.mapHeight * TILE))
    board:setAnchorPoint(ccp(0.5, 0.5))
    board:setPosition(size.width / 2, size.height / 2)
    scene:addChild(board)

    -- a dark rim around the field
    local rim = CCLayerColor:create(ccc4(0, 0, 0, 140), plan.mapWidth * TILE + 16, plan.mapHeight * TILE + 16)
    rim:setPosition(-8, -8)
    board:addChild(rim, -1)

    for y = 0, plan.mapHeight - 1 do
        for x = 0, plan.mapWidth - 1 do
            local tile = CCSprite:create((x + y) % 2 == 0 and "images/tile_light.png" or "images/tile_dark.png")
            if tile then
                tile:setAnchorPoint(ccp(0, 0))
                tile:setPosition(x * TILE, y * TILE)
                board:addChild(tile)
            end
        end
    end
    for _, object in ipairs(plan.scene or {}) do
        place(board, props[object.type], object.x, object.y, 1, object.tag)
    end
    for _, unit in ipairs(plan.units) do
        place(board, tokens[unit.race], unit.x, unit.y, 2, unit.tag)
    end

    -- the two sides' colours along the top and bottom of the window
    local band = 12
    local top = CCLayerColor:create(ccc4(206, 52, 52, 200), size.width, band)
    top:setPosition(0, size.height - band)
    scene:addChild(top)
    scene:addChild(CCLayerColor:create(ccc4(52, 104, 220, 200), size.width, band))

    addRichTitle(scene, size, plan)
    require("luaScript/studio_animations").show(scene, size)

    director:runWithScene(scene)
    return scene
end

return screen
