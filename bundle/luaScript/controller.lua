-- The first script the launch runs. For now it shows that the runtime is
-- complete: the design size, cjson, lfs, bit and the host's log.
local cjson = require "cjson"

local director = CCDirector:sharedDirector()
local size = director:getWinSize()
print(string.format("design size %dx%d at %d frames per second",
                    size.width, size.height, math.floor(1 / director:getAnimationInterval() + 0.5)))

local decoded = cjson.decode('{"name":"lumira","frames":[1,2,3]}')
print("cjson", cjson.encode({ size.width, size.height }), decoded.name, #decoded.frames)

print("lfs", lfs.attributes(".", "mode"), type(lfs.dir))

print("bit", bit.band(0xF0, 0x3C), bit.bor(1, 2, 4), bit.lshift(1, 10), bit.tohex(48879, 4))

tnLuaLog("controller ready: 100% of the stack answered")
