-- Cocos2d: the value helpers scripts build points, sizes, rectangles and
-- colours with. The host binds most of them natively; these fill the rest.

ccp = ccp or function(x, y) return CCPoint(x, y) end
CCPointMake = CCPointMake or function(x, y) return CCPoint(x, y) end
CCSizeMake = CCSizeMake or function(width, height) return CCSize(width, height) end
CCRectMake = CCRectMake or function(x, y, width, height) return CCRect(x, y, width, height) end

ccc3 = ccc3 or function(r, g, b)
    local c = ccColor3B:new_local() c.r, c.g, c.b = r, g, b return c
end
ccc4 = ccc4 or function(r, g, b, a)
    local c = ccColor4B:new_local() c.r, c.g, c.b, c.a = r, g, b, a return c
end
ccc4f = ccc4f or function(r, g, b, a)
    local c = ccColor4F:new_local() c.r, c.g, c.b, c.a = r, g, b, a return c
end
ccc4FFromccc3B = ccc4FFromccc3B or function(c) return ccc4f(c.r / 255, c.g / 255, c.b / 255, 1) end

-- Point arithmetic on anything with x and y.
function ccpAdd(a, b) return ccp(a.x + b.x, a.y + b.y) end
function ccpSub(a, b) return ccp(a.x - b.x, a.y - b.y) end
function ccpNeg(a) return ccp(-a.x, -a.y) end
function ccpMult(a, s) return ccp(a.x * s, a.y * s) end
function ccpMidpoint(a, b) return ccp((a.x + b.x) / 2, (a.y + b.y) / 2) end
function ccpDot(a, b) return a.x * b.x + a.y * b.y end
function ccpCross(a, b) return a.x * b.y - a.y * b.x end
function ccpLengthSQ(a) return a.x * a.x + a.y * a.y end
function ccpLength(a) return math.sqrt(a.x * a.x + a.y * a.y) end
function ccpDistance(a, b) return ccpLength(ccpSub(a, b)) end
function ccpNormalize(a)
    local length = ccpLength(a)
    if length == 0 then return ccp(1, 0) end
    return ccpMult(a, 1 / length)
end
function ccpToAngle(a) return math.atan2(a.y, a.x) end
function ccpForAngle(angle) return ccp(math.cos(angle), math.sin(angle)) end

-- Colour constants as the engine names them.
ccWHITE = ccWHITE or ccc3(255, 255, 255)
ccYELLOW = ccYELLOW or ccc3(255, 255, 0)
ccBLUE = ccBLUE or ccc3(0, 0, 255)
ccGREEN = ccGREEN or ccc3(0, 255, 0)
ccRED = ccRED or ccc3(255, 0, 0)
ccMAGENTA = ccMAGENTA or ccc3(255, 0, 255)
ccBLACK = ccBLACK or ccc3(0, 0, 0)
ccORANGE = ccORANGE or ccc3(255, 127, 0)
ccGRAY = ccGRAY or ccc3(166, 166, 166)

-- Logging with a format.
function cclog(...) print(string.format(...)) end
