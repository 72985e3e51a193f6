// The error texts scripts get from the bindings, as a test chunk named
// "test" reports them from its first line.
#pragma once

#include <string>

namespace bindings_testing {

constexpr const char* kWhere = "[string \"test\"]:1: ";

// tolua++'s text for an argument of the wrong type.
inline std::string argError(const char* function, int position, const char* passed, const char* expected) {
    return std::string("error: ") + kWhere + "error in function '" + function + "'.\n     argument #" +
           std::to_string(position) + " is '" + passed + "'; '" + expected + "' expected.\n";
}

// A call through a handle whose object is gone.
inline std::string invalidSelf(const char* function) {
    return std::string("error: ") + kWhere + "invalid 'self' in function '" + function + "'";
}

}  // namespace bindings_testing
