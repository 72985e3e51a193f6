// What the scripting guide's generator finds in a launched Lua state: every
// class, function, field and constant the registration units put within a
// script's reach, each with the unit that registered it.
#pragma once

#include <string>
#include <vector>

#include "bindings/describe.h"

namespace guide {

struct Function {
    std::string name;
    bool native = true;
    bindings::Description description;  // a native function's checks
    std::vector<std::string> params;    // a Lua function's parameter names
    bool variadic = false;              // a Lua function's "..."
};

struct Field {
    std::string name;
    bool writable = false;
};

struct Constant {
    std::string name;
    std::string value;  // as a script would write it
};

struct ClassInfo {
    std::string name;  // the script name
    std::string base;  // empty for a root class
    std::string unit;
    std::vector<Function> functions;
    std::vector<Field> fields;
    std::vector<Constant> constants;
};

// A table of functions and values that is not a class (a library, a module).
struct Table {
    std::string name;
    std::string unit;
    bool library = false;  // a library's: named, never called
    std::vector<Function> functions;
    std::vector<Constant> constants;
};

struct Surface {
    std::vector<ClassInfo> classes;  // by name
    std::vector<Table> tables;       // by name
    // Globals outside classes and tables, each with its unit.
    struct Global {
        std::string unit;
        Function function;
    };
    std::vector<Global> functions;
    struct GlobalConstant {
        std::string unit;
        Constant constant;
    };
    std::vector<GlobalConstant> constants;
    std::vector<std::string> preloaded;       // modules `require` finds without a file
    std::vector<std::string> builtinModules;  // the helper modules compiled in
};

// Builds a Lua stack as the launch does, opening every unit, and walks it.
// Native functions are described (bindings::Describer), never run.
Surface walkLaunchedState();

// The guide's files: path relative to the docs folder -> text.
struct File {
    std::string path;
    std::string text;
};
std::vector<File> writeGuide(const Surface& surface);

}  // namespace guide
