// The Lua side of the host's script handlers: the calls whose argument the
// script engine's protocol cannot carry.
#pragma once

namespace bindings {

// Makes host::ScriptHandler's table events reach Lua functions; idempotent.
void installHostScriptCalls();

}  // namespace bindings
