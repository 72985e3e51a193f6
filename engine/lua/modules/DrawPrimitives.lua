-- DrawPrimitives: the engine's drawing primitives under the names 2.x
-- scripts use, for a node's draw handler. The host binds them natively; this
-- module gathers them in one table and adds the table forms.
DrawPrimitives = DrawPrimitives or {}
local M = DrawPrimitives

local names = {
    "ccDrawInit", "ccDrawFree", "ccDrawPoint", "ccDrawPoints", "ccDrawLine", "ccDrawRect", "ccDrawSolidRect",
    "ccDrawPoly", "ccDrawSolidPoly", "ccDrawCircle", "ccDrawSolidCircle", "ccDrawQuadBezier",
    "ccDrawCubicBezier", "ccDrawCatmullRom", "ccDrawCardinalSpline", "ccDrawColor4B", "ccDrawColor4F",
    "ccPointSize",
}
for _, name in ipairs(names) do
    if _G[name] then M[name] = _G[name] end
end

return M
