// Handles that never dangle, for objects that are not engine objects (the
// engine empties its objects' handles itself; nothing does for these).
//
// Every handle pushed through pushTracked is recorded with a kind (a tag the
// library chooses) and a weak token of what keeps its object alive. A handle
// is checked against its record at every conversion (live); a handle whose
// object is gone is emptied there and converts to null, so a call through it
// raises "invalid 'self'". Pushing an address again after its object is gone
// gives a new handle, never the old one.
//
// A library names its classes to the shapes (shapes.h) by specializing
// ClassTraits with `name`, `constName` and a `to` built on live.
#pragma once

#include <memory>

#include "bindings/shapes.h"

namespace bindings {

// The records for one Lua state; made once, freed with the state (and with
// them every object kept by keep).
void openHandles(lua_State* L);

// Pushes p under `type`, recorded as `kind` while `alive` lasts; nil for null.
int pushTracked(lua_State* L, void* p, int kind, std::weak_ptr<const void> alive, const char* type);

// The object behind the handle at n when it is still there and was recorded
// as `kind`, else null (a handle whose object is gone is emptied). Nil and
// other values give null too.
void* live(lua_State* L, int n, int kind);

// Gives the record of p a new token (its object changed owner); no record,
// nothing to do.
void retrack(lua_State* L, const void* p, std::weak_ptr<const void> alive);

// The token of what the state itself keeps: alive until the state closes.
std::weak_ptr<const void> keptToken(lua_State* L);

// Keeps an object until the state closes (in the order kept), or until
// unkeep hands it over.
void* keepObject(lua_State* L, void* p, void (*destroy)(void*));
template <class T>
T* keep(lua_State* L, std::unique_ptr<T> obj) {
    return static_cast<T*>(keepObject(L, obj.release(), [](void* q) { delete static_cast<T*>(q); }));
}
// Stops keeping p, whose new owner frees it; false when the state did not
// keep it.
bool unkeep(lua_State* L, const void* p);

// An object argument the native operation cannot do without: nil, or a
// handle whose object is gone, raises the argument error of `name` for
// argument n ("argument #n is 'nil'; '<type>' expected.").
[[noreturn]] void nullArgument(lua_State* L, int n, const char* type, const char* name);

template <class T>
T* required(lua_State* L, int n, const char* type, const char* name) {
    T* p = ClassTraits<std::remove_cv_t<T>>::template to<T>(L, n);
    if (!p) nullArgument(L, n, type, name);
    return p;
}

}  // namespace bindings
