// The engine's reference tables on top of tolua++: engine objects pushed by
// reference id (one handle per object, emptied when the engine destroys the
// object) and script functions kept as integer handler references.
#pragma once

#include "engine/lua/lua_headers.h"

#define TOLUA_REFID_PTR_MAPPING "toluafix_refid_ptr_mapping"
#define TOLUA_REFID_TYPE_MAPPING "toluafix_refid_type_mapping"
#define TOLUA_REFID_FUNCTION_MAPPING "toluafix_refid_function_mapping"
#define TOLUA_CLASS_CHECKS "toluafix_class_checks"

// Creates the registry tables and guards tolua's ownership and cast functions
// (tolua_open must have run).
void toluafix_open(lua_State* L);

// Pushes an engine object under `type`. At the first push (*p_refid == 0) the
// object is recorded under `refid`; its handle is then held until
// toluafix_remove_ccobject_by_refid. Pushes nil for a null object. Returns 0,
// or -1 when nil was pushed.
int toluafix_pushusertype_ccobject(lua_State* L, int refid, int* p_refid, void* ptr, const char* type);

// The engine destroyed the object recorded under `refid`: empties its handle
// (a later call through it fails the receiver check) and forgets it.
int toluafix_remove_ccobject_by_refid(lua_State* L, int refid);
// The same, for an object known by its address: also finds a handle pushed
// while the object's reference id belonged to an earlier state.
int toluafix_remove_ccobject(lua_State* L, void* ptr, int refid);

// Pushes a handle on `ptr`, a field or part of the engine object `owner`,
// under `type` (a const view or an interface of the object). When the engine
// destroys the owner the handle is emptied with the owner's, so a script that
// kept it gets the invalid-'self' error instead of reading freed memory.
// The owner must be an object scripts hold by reference id.
void toluafix_pushview(lua_State* L, void* owner, void* ptr, const char* type);

// A new handler reference (> 0) to the function at `lo`; `def` when the value
// there is not a function.
int toluafix_ref_function(lua_State* L, int lo, int def);
// Pushes the function referenced by `refid`, or nil.
void toluafix_get_function_by_refid(lua_State* L, int refid);
// Releases a handler reference; 0 and unknown references are ignored.
void toluafix_remove_function_by_refid(lua_State* L, int refid);
// tolua-style check for a script function; records `type` on failure.
int toluafix_isfunction(lua_State* L, int lo, const char* type, int def, tolua_Error* err);

// Records how to tell whether an engine object is of class `type`: `isa` is
// called with the object (a CCObject*) as light userdata and returns a
// boolean. tolua.cast consults it so a handle is never retyped to a class
// its object does not have.
void toluafix_set_class_check(lua_State* L, const char* type, lua_CFunction isa);

// Gives every class registered so far a method lookup that LuaJIT compiles:
// each class metatable gets its own __index, which remembers the class in
// the chain that holds a name and reads the field from there at each call,
// so a method a script adds to or replaces on a base class is seen through
// every subclass handle. Run it once registration is done and again after
// more classes or functions are registered: a class registered later keeps
// tolua++'s own lookup until then. The last registration step of the Lua
// stack's init; returns 0.
int toluafix_index_classes(lua_State* L);

// tolua_isusertype with the same answers and error records. A class that
// passed the check for `type` once passes it without looking it up again:
// its class table keeps the answer under the address of `type`, best a name
// constant.
int toluafix_isusertype(lua_State* L, int lo, const char* type, int def, tolua_Error* err);

// Pushes tolua's table of super classes (registry.tolua_super), found by a
// light userdata key so that hot checks skip interning its name.
void toluafix_push_supers(lua_State* L);

// True when `ptr` is an engine object that scripts hold by reference id.
bool toluafix_is_engine_object(lua_State* L, void* ptr);

// The references scripts took on the engine object `ptr` with retain and
// have not given back with release or autorelease; 0 for none. The count
// is forgotten with the object.
int toluafix_script_retains(lua_State* L, void* ptr);
// Changes that count by delta (never below 0).
void toluafix_add_script_retains(lua_State* L, void* ptr, int delta);

// Prints the Lua stack to the console (debugging aid).
void toluafix_stack_dump(lua_State* L, const char* label);
