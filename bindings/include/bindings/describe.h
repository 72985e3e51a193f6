// Describe mode, for the scripting guide's generator: in one Lua state, a
// binding called with the sentinel as its only argument fails each Args
// check at once, records what every check of every overload asks for, and
// returns from raise without running anything. The normal path never looks
// at it: only failed checks do.
#pragma once

#include <string>
#include <vector>

#include "bindings/kit.h"

namespace bindings {

struct ArgNote {
    ArgKind kind;
    std::string type;  // the class checked, "const " dropped; empty for plain kinds
    int dim = 0;       // the length a numbers() check asks for
};

// One chain of checks that reached end() (or more(), or raise without either).
struct Overload {
    bool operator==(const Overload& o) const;

    std::vector<ArgNote> args;  // in order, self or the class table first
    bool variadic = false;      // more(): any further arguments
    bool unfinished = false;    // raise came before end(): the checks after are unknown
};

struct Description {
    std::vector<Overload> overloads;  // in the order they were tried, duplicates dropped
    std::string raisedAs;             // the name raise was given; empty when raise was not reached
    std::string error;                // what the call raised otherwise, if anything
};

// Puts L in describe mode while it lives. One at a time.
class Describer {
public:
    explicit Describer(lua_State* L);
    ~Describer();
    Describer(const Describer&) = delete;
    Describer& operator=(const Describer&) = delete;

    // Pops the function on top of the stack and calls it with the sentinel.
    Description describe();

private:
    lua_State* L_;
};

}  // namespace bindings
