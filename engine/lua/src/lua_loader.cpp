#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/CCFileUtils.h"
#include "engine/lua/CCLuaStack.h"

namespace cocos2d {

namespace {

std::vector<std::string> candidatesFor(const std::string& name, const std::string& path) {
    std::vector<std::string> out;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        std::size_t end = path.find(';', begin);
        if (end == std::string::npos) end = path.size();
        std::string entry = path.substr(begin, end - begin);
        begin = end + 1;
        if (entry.empty()) continue;
        for (std::size_t q = entry.find('?'); q != std::string::npos; q = entry.find('?', q + name.size())) {
            entry.replace(q, 1, name);
        }
        const std::string lua = ".lua";
        if (entry.size() >= lua.size() && entry.compare(entry.size() - lua.size(), lua.size(), lua) == 0) {
            out.push_back(entry + "c");  // compiled chunks win over sources
        }
        out.push_back(entry);
    }
    return out;
}

// The folders a relative name is looked up in, as absolute paths: the search
// paths, then the resource root.
std::vector<std::string> searchRoots(CCFileUtils* files) {
    std::vector<std::string> roots;
    const std::string& root = files->getDefaultResourceRootPath();
    for (const std::string& path : files->getSearchPaths()) {
        roots.push_back(!path.empty() && path[0] == '/' ? path : root + path);
    }
    roots.push_back(root);
    return roots;
}

}  // namespace

std::string scriptChunkName(const std::string& fullPath) {
    namespace fs = std::filesystem;
    const fs::path file = fs::path(fullPath).lexically_normal();
    std::string best;
    for (const std::string& root : searchRoots(CCFileUtils::sharedFileUtils())) {
        if (root.empty()) continue;
        const fs::path relative = file.lexically_relative(fs::path(root).lexically_normal());
        const std::string text = relative.generic_string();
        if (relative.empty() || text.compare(0, 2, "..") == 0) continue;
        if (best.empty() || text.size() < best.size()) best = text;
    }
    return "@" + (best.empty() ? file.generic_string() : best);
}

int cocos2dx_lua_loader(lua_State* L) {
    std::string name = luaL_checkstring(L, 1);
    const std::string suffix = ".lua";
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        name.resize(name.size() - suffix.size());
    }
    for (char& c : name) {
        if (c == '.') c = '/';
    }

    lua_getglobal(L, "package");
    lua_getfield(L, -1, "path");
    const char* pathText = lua_tostring(L, -1);
    const std::string path = pathText ? pathText : "";
    lua_pop(L, 2);

    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    std::string tried;
    for (const std::string& candidate : candidatesFor(name, path)) {
        const std::string full = files->fullPathForFilename(candidate.c_str());
        if (!files->isFileExist(full)) {
            tried += "\n\tno file '" + candidate + "'";
            continue;
        }
        unsigned long size = 0;
        std::unique_ptr<unsigned char[]> data(files->getFileData(full.c_str(), "rb", &size));
        if (!data && size == 0) {
            // An empty file is an empty chunk.
            data.reset(new unsigned char[1]{0});
        }
        CCLuaStack* stack = CCLuaStack::stackOf(L);
        const char* chunk = reinterpret_cast<const char*>(data.get());
        // Errors then name the file as the bundle knows it.
        const std::string chunkName = scriptChunkName(full);
        const int status = stack ? stack->luaLoadBuffer(L, chunk, static_cast<int>(size), chunkName.c_str())
                                 : luaL_loadbuffer(L, chunk, size, chunkName.c_str());
        if (status != 0) {
            return luaL_error(L, "error loading module %s from file %s :\n\t%s", lua_tostring(L, 1),
                              chunkName.c_str() + 1, lua_tostring(L, -1));
        }
        return 1;
    }
    tried += "\n\tsearched in:";
    for (const std::string& root : searchRoots(files)) tried += " '" + root + "'";
    lua_pushstring(L, tried.c_str());
    return 1;
}

}  // namespace cocos2d
