// Between the cached lookup and the guards on tolua's script table.
#pragma once

#include "engine/lua/lua_headers.h"

// Records the peer table of the handle at `handle` as its environment has
// it now (after anything that may have set it), for the cached lookup to
// read first.
void toluafix_record_peer(lua_State* L, int handle);
