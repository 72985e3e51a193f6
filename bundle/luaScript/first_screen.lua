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

function screen.show(spec)
    local director = CCDirector:sharedDirector()
    local size = director:getWinSize()
    local scene = CCScene:create()

    scene:addChild(CCLayerGradient:create(ccc4(40, 64, 112, 255), ccc4(10, 16, 32, 255)))

    local board = CCNode:create()
    board:setContentSize(CCSizeMake(spec.mapWidth * TILE, spec.mapHeight * TILE))
    board:setAnchorPoint(ccp(0.5, 0.5))
    board:setPosition(size.width / 2, size.height / 2)
    scene:addChild(board)

    -- a dark rim around the field
    local rim = CCLayerColor:create(ccc4(0, 0, 0, 140), spec.mapWidth * TILE + 16, spec.mapHeight * TILE + 16)
    rim:setPosition(-8, -8)
    board:addChild(rim, -1)

    for y = 0, spec.mapHeight - 1 do
        for x = 0, spec.mapWidth - 1 do
            local tile = CCSprite:create((x + y) % 2 == 0 and "images/tile_light.png" or "images/tile_dark.png")
            if tile then
                tile:setAnchorPoint(ccp(0, 0))
                tile:setPosition(x * TILE, y * TILE)
                board:addChild(tile)
            end
        end
    end
    for _, object in ipairs(spec.scene or {}) do
        place(board, props[object.type], object.x, object.y, 1, object.tag)
    end
    for _, unit in ipairs(spec.units) do
        place(board, tokens[unit.race], unit.x, unit.y, 2, unit.tag)
    end

    -- the two sides' colours along the top and bottom of the window
    local band = 12
    local top = CCLayerColor:create(ccc4(206, 52, 52, 200), size.width, band)
    top:setPosition(0, size.height - band)
    scene:addChild(top)
    scene:addChild(CCLayerColor:create(ccc4(52, 104, 220, 200), size.width, band))

    director:runWithScene(scene)
    return scene
end

return screen
