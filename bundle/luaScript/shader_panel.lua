-- The first screen's shader effects, under the board: a blurred tree and a
-- clipped panel of unit tokens whose last token the clip cuts in half.
local panel = {}

local TOP = 160     -- the board's rim begins above this
local MIDDLE = 92   -- the panel's vertical centre

function panel.add(scene)
    -- the tree at twice its size, softened by a blur two texels wide
    local blur = SpriteBlur:create("images/tree.png")
    if blur then
        blur:setBlurSize(2)
        blur:setScale(2)
        blur:setPosition(88, MIDDLE)
        scene:addChild(blur)
    end

    -- a rectangle from x 168, 392 wide and 104 high, centred on MIDDLE
    local left, width, height = 168, 392, 104
    local clip = createRectClipper(CCSizeMake(width, height), left, MIDDLE)
    local back = CCLayerGradient:create(ccc4(244, 214, 120, 255), ccc4(186, 110, 44, 255))
    back:setContentSize(CCSizeMake(width + 80, TOP))
    back:setPosition(left - 40, 0)
    clip:addChild(back)
    -- tokens every 72 points from the left edge; the sixth runs past the
    -- right edge and shows only its left half
    for i = 0, 5 do
        local token = CCSprite:create(i % 2 == 0 and "images/unit_blue.png" or "images/unit_red.png")
        if token then
            token:setScale(1.5)
            token:setPosition(left + 44 + i * 72, MIDDLE)
            clip:addChild(token)
        end
    end
    scene:addChild(clip)

    -- the panel's frame: an outline only, drawn from a flat list of corners
    local frame = CCDrawNode:create()
    local corners = CCArray:create()
    for _, v in ipairs({left - 4, MIDDLE - height / 2 - 4, left + width + 4, MIDDLE - height / 2 - 4,
                        left + width + 4, MIDDLE + height / 2 + 4, left - 4, MIDDLE + height / 2 + 4}) do
        corners:addObject(CCFloat:create(v))
    end
    drawPolygon(frame, corners, ccc4f(0, 0, 0, 0), 4, ccc4f(1, 1, 1, 0.9))
    scene:addChild(frame)
    return clip
end

return panel
