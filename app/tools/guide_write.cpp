// The guide's Markdown: an index and one page per area.
#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "guide_areas.h"
#include "guide_model.h"

namespace guide {

namespace {

using bindings::ArgKind;
using bindings::ArgNote;
using bindings::Overload;

std::string argText(const ArgNote& a) {
    switch (a.kind) {
        case ArgKind::Self:
        case ArgKind::Class:
        case ArgKind::Value:
        case ArgKind::Copy:
            return a.type;
        case ArgKind::Object:
            return a.type + "|nil";
        case ArgKind::OptObject:
            return "[" + a.type + "]";
        case ArgKind::Number:
            return "number";
        case ArgKind::OptNumber:
            return "[number]";
        case ArgKind::Boolean:
            return "boolean";
        case ArgKind::OptBoolean:
            return "[boolean]";
        case ArgKind::Text:
            return "string";
        case ArgKind::Table:
            return "table";
        case ArgKind::Numbers:
            return "table of " + std::to_string(a.dim) + " numbers";
        case ArgKind::Function:
            return "function";
    }
    return "?";
}

enum class Kind { ClassFunction, Method, Plain };

// One line of a signature: how it is called and its argument list.
struct Line {
    Kind kind;
    std::string text;
    bool operator<(const Line& o) const { return text < o.text; }
};

std::string joinArgs(std::vector<ArgNote>::const_iterator from, std::vector<ArgNote>::const_iterator to, bool more,
                     bool unfinished) {
    std::string out;
    for (auto it = from; it != to; ++it) {
        if (!out.empty()) out += ", ";
        out += argText(*it);
    }
    if (more || unfinished) out += out.empty() ? "..." : ", ...";
    if (unfinished) out += " (further checks not known)";
    return out;
}

// The lines of a function in class or table `owner` ("" for a global).
std::vector<Line> linesOf(const Function& f, const std::string& owner) {
    std::vector<Line> lines;
    const std::string dotted = owner.empty() ? f.name : owner + "." + f.name;
    if (!f.native) {
        const bool method = !f.params.empty() && f.params[0] == "self" && !owner.empty();
        std::string params;
        for (size_t i = method ? 1 : 0; i < f.params.size(); ++i) params += (params.empty() ? "" : ", ") + f.params[i];
        if (f.variadic) params += params.empty() ? "..." : ", ...";
        lines.push_back(method ? Line{Kind::Method, ":" + f.name + "(" + params + ")"}
                               : Line{Kind::Plain, dotted + "(" + params + ")"});
        return lines;
    }
    for (const Overload& o : f.description.overloads) {
        if (!o.args.empty() && o.args[0].kind == ArgKind::Self) {
            lines.push_back(
                {Kind::Method,
                 ":" + f.name + "(" + joinArgs(o.args.begin() + 1, o.args.end(), o.variadic, o.unfinished) + ")"});
        } else if (!o.args.empty() && o.args[0].kind == ArgKind::Class) {
            lines.push_back(
                {Kind::ClassFunction, o.args[0].type + ":" + f.name + "(" +
                                          joinArgs(o.args.begin() + 1, o.args.end(), o.variadic, o.unfinished) + ")"});
        } else {
            lines.push_back(
                {Kind::Plain, dotted + "(" + joinArgs(o.args.begin(), o.args.end(), o.variadic, o.unfinished) + ")"});
        }
    }
    if (lines.empty()) lines.push_back({Kind::Plain, dotted + "(...)"});
    // Shorter argument lists first, then by text.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return a.text.size() != b.text.size() ? a.text.size() < b.text.size() : a.text < b.text;
    });
    return lines;
}

void writeLines(std::ostringstream& out, const char* heading, const std::vector<Line>& lines, Kind kind) {
    bool any = false;
    for (const Line& line : lines) {
        if (line.kind != kind) continue;
        if (!any) out << heading << "\n\n";
        any = true;
        out << "- `" << line.text << "`\n";
    }
    if (any) out << "\n";
}

void writeConstants(std::ostringstream& out, const std::vector<Constant>& constants, const std::string& prefix = "") {
    out << "| name | value |\n|---|---|\n";
    for (const Constant& c : constants) out << "| `" << prefix << c.name << "` | `" << c.value << "` |\n";
    out << "\n";
}

std::string unitText(const std::string& unit) {
    if (unit.rfind("module ", 0) == 0) return "the helper module " + unit.substr(7) + " (once required)";
    if (unit.empty()) return "the Lua stack itself";
    return "the " + unit + " unit";
}

void writeClass(std::ostringstream& out, const ClassInfo& c) {
    out << "### " << c.name << "\n\n";
    out << (c.base.empty() ? std::string("A root class") : "Derives from " + c.base) << "; registered by "
        << unitText(c.unit) << ".\n\n";
    std::vector<Line> lines;
    for (const Function& f : c.functions) {
        for (Line& line : linesOf(f, c.name)) lines.push_back(std::move(line));
    }
    writeLines(out, "Class functions:", lines, Kind::ClassFunction);
    writeLines(out, "Methods:", lines, Kind::Method);
    writeLines(out, "Other functions in the class table:", lines, Kind::Plain);
    if (!c.fields.empty()) {
        out << "Fields:";
        for (size_t i = 0; i < c.fields.size(); ++i) {
            out << (i ? ", " : " ") << "`" << c.fields[i].name << "`" << (c.fields[i].writable ? "" : " (read-only)");
        }
        out << "\n\n";
    }
    if (!c.constants.empty()) {
        out << "Constants:\n\n";
        writeConstants(out, c.constants);
    }
}

void writeTable(std::ostringstream& out, const Table& t) {
    out << "### " << t.name << "\n\n";
    out << "A table registered by " << unitText(t.unit) << ".\n\n";
    std::vector<Line> lines;
    for (const Function& f : t.functions) {
        for (Line& line : linesOf(f, t.name)) lines.push_back(std::move(line));
    }
    for (Kind kind : {Kind::ClassFunction, Kind::Method, Kind::Plain}) writeLines(out, "Functions:", lines, kind);
    if (!t.constants.empty()) {
        out << "Values:\n\n";
        writeConstants(out, t.constants, t.name + ".");
    }
}

// What one page holds.
struct Page {
    std::vector<const ClassInfo*> classes;
    std::vector<const Table*> tables;
    std::vector<const Surface::Global*> functions;
    std::vector<Constant> constants;
};

// The anchor a Markdown renderer gives a heading: lower case, letters,
// digits, '-' and '_' kept.
std::string anchorOf(const std::string& heading) {
    std::string anchor;
    for (char c : heading) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
            anchor += c;
        } else if (c >= 'A' && c <= 'Z') {
            anchor += static_cast<char>(c - 'A' + 'a');
        } else if (c == ' ') {
            anchor += '-';
        }
    }
    return anchor;
}

std::string titleOf(const std::string& id) {
    for (const Area& area : areas()) {
        if (area.id == id) return area.title;
    }
    return "Other names of " + unitText(id.substr(6));
}

}  // namespace

std::vector<File> writeGuide(const Surface& surface) {
    std::map<std::string, const ClassInfo*> byName;
    for (const ClassInfo& c : surface.classes) byName[c.name] = &c;
    std::map<std::string, Page> pages;
    for (const ClassInfo& c : surface.classes) {
        std::vector<std::string> chain;
        std::set<std::string> seen;
        for (const ClassInfo* at = &c; at && seen.insert(at->name).second;) {
            chain.push_back(at->name);
            const auto base = byName.find(at->base);
            at = base == byName.end() ? nullptr : base->second;
        }
        pages[areaOf(chain, c.unit)].classes.push_back(&c);
    }
    for (const Table& t : surface.tables) pages[areaOf({t.name}, t.unit)].tables.push_back(&t);
    for (const Surface::Global& g : surface.functions) {
        pages[areaOf({g.function.name}, g.unit)].functions.push_back(&g);
    }
    for (const Surface::GlobalConstant& g : surface.constants) {
        pages[areaOf({g.constant.name}, g.unit)].constants.push_back(g.constant);
    }

    std::vector<std::string> order;
    for (const Area& area : areas()) order.push_back(area.id);
    for (const auto& entry : pages) {
        if (std::find(order.begin(), order.end(), entry.first) == order.end()) order.push_back(entry.first);
    }

    std::vector<File> files;
    std::ostringstream index;
    std::ostringstream classIndex;
    index << "# Scripting guide\n\n"
             "Every class, global function and constant that a bundle's scripts can reach once the launch has\n"
             "opened every registration unit, by area, with each function's arguments. This file and the pages\n"
             "in `scripting/` are written by `scripting_guide` (`app/tools/`) from the live registration: do not\n"
             "edit them by hand. `./scripts/update_scripting_guide.sh` writes them again; the test\n"
             "`scripting_guide_current` fails while they differ from the registration.\n\n"
             "## Reading a signature\n\n"
             "- `CCSprite:create(string)`: a class function, called on the class table.\n"
             "- `:setPosition(number, number)`: a method, called on a handle (`sprite:setPosition(10, 20)`).\n"
             "- `ccp(number, number)`, `Table.name(...)`: a plain function.\n"
             "- Each overload is a line of its own; a call that matches none raises an error naming the function.\n"
             "- Argument types: `number`; `string` (a number or nil passes too); `boolean`; `table`;\n"
             "  `table of N numbers`; `function` (a script function, kept as a handler); a class name (a handle\n"
             "  of that class or of one derived from it); `Class|nil` (a handle or nil); `[type]` (may be left\n"
             "  out); `...` (any further arguments).\n"
             "- A Lua function (the helper modules') shows its parameter names instead of types; a library's\n"
             "  function shows `(...)`: it checks its arguments itself.\n"
             "- Fields are read, and written unless marked read-only, as `handle.name`; constants are globals\n"
             "  unless listed in a class or table.\n\n"
             "## Areas\n\n"
             "| area | classes | tables | functions | constants |\n|---|---|---|---|---|\n";
    for (const std::string& id : order) {
        const auto found = pages.find(id);
        if (found == pages.end()) continue;
        const Page& page = found->second;
        index << "| [" << titleOf(id) << "](scripting/" << id << ".md) | " << page.classes.size() << " | "
              << page.tables.size() << " | " << page.functions.size() << " | " << page.constants.size() << " |\n";
        if (!page.classes.empty()) {
            classIndex << "- " << titleOf(id) << ":";
            for (size_t i = 0; i < page.classes.size(); ++i) {
                const std::string& name = page.classes[i]->name;
                classIndex << (i ? ", " : " ") << "[" << name << "](scripting/" << id << ".md#" << anchorOf(name)
                           << ")";
            }
            classIndex << "\n";
        }

        std::ostringstream out;
        out << "# " << titleOf(id)
            << "\n\n[The scripting guide](../scripting.md), written from the live "
               "registration.\n\n";
        if (!page.classes.empty()) {
            out << "## Classes\n\n";
            for (const ClassInfo* c : page.classes) writeClass(out, *c);
        }
        if (!page.tables.empty()) {
            out << "## Tables\n\n";
            for (const Table* t : page.tables) writeTable(out, *t);
        }
        if (!page.functions.empty()) {
            out << "## Functions\n\n";
            // Under the unit that registered them when the page has several.
            std::set<std::string> units;
            for (const Surface::Global* g : page.functions) units.insert(g->unit);
            std::string unit = "\n";
            for (const Surface::Global* g : page.functions) {
                if (units.size() > 1 && g->unit != unit) {
                    unit = g->unit;
                    out << (&g == &page.functions.front() ? "" : "\n") << "From " << unitText(unit) << ":\n\n";
                }
                for (const Line& line : linesOf(g->function, "")) out << "- `" << line.text << "`\n";
            }
            out << "\n";
        }
        if (!page.constants.empty()) {
            out << "## Constants\n\n";
            writeConstants(out, page.constants);
        }
        std::string text = out.str();
        while (text.size() > 1 && text[text.size() - 1] == '\n' && text[text.size() - 2] == '\n') text.pop_back();
        files.push_back({"scripting/" + id + ".md", text});
    }
    index << "\nThe helper modules that `require` finds in every bundle (a bundle's own file of the same name\n"
             "comes first), whose globals are on the helper modules' page:";
    for (size_t i = 0; i < surface.builtinModules.size(); ++i) {
        index << (i ? ", " : " ") << "`" << surface.builtinModules[i] << "`";
    }
    index << ".\n";
    if (!surface.preloaded.empty()) {
        index << "\nThe libraries that `require` finds besides LuaJIT's own:";
        for (size_t i = 0; i < surface.preloaded.size(); ++i) {
            index << (i ? ", " : " ") << "`" << surface.preloaded[i] << "`";
        }
        index << ".\n";
    }
    index << "\n## Classes\n\n" << classIndex.str();
    files.insert(files.begin(), File{"scripting.md", index.str()});
    return files;
}

}  // namespace guide
