// The pages of the guide and the rules that put each name on one.
#pragma once

#include <string>
#include <vector>

namespace guide {

struct Area {
    std::string id;  // the page's file name, without ".md"
    std::string title;
};

// The areas in the order of the index.
const std::vector<Area>& areas();

// The area of a class (its name, then its bases' names, nearest first) or of
// a global (its name alone), registered by `unit`. "other-<unit>" when no
// rule names any of them.
std::string areaOf(const std::vector<std::string>& names, const std::string& unit);

}  // namespace guide
