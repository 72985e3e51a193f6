#include "bindings/describe.h"

namespace bindings {

lua_State* describedState = nullptr;

namespace {

// What the call being described has recorded so far.
struct Recording {
    Description description;
    Overload current;
};
Recording* g_recording = nullptr;

// The sentinel: a light userdata that no check accepts (it is no number,
// text, table, function, nil or handle). Code that reads it as a handle
// anyway finds a null object.
void* const kNoObject = nullptr;

void addOverload(Overload overload) {
    std::vector<Overload>& all = g_recording->description.overloads;
    for (const Overload& o : all) {
        if (o == overload) return;
    }
    all.push_back(std::move(overload));
}

}  // namespace

bool Overload::operator==(const Overload& o) const {
    if (variadic != o.variadic || unfinished != o.unfinished || args.size() != o.args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].kind != o.args[i].kind || args[i].type != o.args[i].type || args[i].dim != o.args[i].dim) {
            return false;
        }
    }
    return true;
}

void Args::describeCheck(ArgKind kind, const char* type, int dim) {
    if (!g_recording) return;
    std::string name = type ? type : "";
    if (name.rfind("const ", 0) == 0) name.erase(0, 6);
    g_recording->current.args.push_back(ArgNote{kind, std::move(name), dim});
}

void Args::describeEnd(bool variadic) {
    if (!g_recording) return;
    g_recording->current.variadic = variadic;
    addOverload(std::move(g_recording->current));
    g_recording->current = Overload{};
}

// Kept apart from kit.cpp's raise so that the error path stays as it was.
bool describeRaise(lua_State* L, const char* name) {
    if (L != describedState || !g_recording) return false;
    if (!g_recording->current.args.empty()) {
        g_recording->current.unfinished = true;
        addOverload(std::move(g_recording->current));
        g_recording->current = Overload{};
    }
    if (g_recording->description.raisedAs.empty()) g_recording->description.raisedAs = name ? name : "";
    return true;
}

Describer::Describer(lua_State* L) : L_(L) { describedState = L; }

Describer::~Describer() { describedState = nullptr; }

Description Describer::describe() {
    Recording recording;
    g_recording = &recording;
    lua_pushlightuserdata(L_, const_cast<void**>(&kNoObject));
    if (lua_pcall(L_, 1, 0, 0) != 0) {
        const char* text = lua_tostring(L_, -1);
        recording.description.error = text ? text : "(an error that is not a text)";
        lua_pop(L_, 1);
    }
    g_recording = nullptr;
    if (!recording.current.args.empty()) {
        recording.current.unfinished = true;
        recording.description.overloads.push_back(std::move(recording.current));
    }
    return std::move(recording.description);
}

}  // namespace bindings
