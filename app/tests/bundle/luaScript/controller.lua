-- A test bundle's controller: one line per module, then a log line whose
-- text would be a format directive if it were ever read as one.
local cjson = require "cjson"
local size = CCDirector:sharedDirector():getWinSize()
print("test bundle " .. size.width .. "x" .. size.height)
print("cjson " .. cjson.encode({ "a", 1, true }))
print("lfs " .. lfs.attributes(".", "mode"))
print("bit " .. bit.tohex(bit.bor(0x0F00, 0x00F0), 4))
tnLuaLog("logged %d %s")
