// Programs of the application's own shader files, cached by key in the
// engine's program cache, and given to any node.
#pragma once

namespace cocos2d {

class CCNode;

// Builds a program of the two files (found along the search paths) with
// the engine's attribute names and caches it under the key, replacing the
// key's program for nodes that ask later (nodes that have the old one keep
// it). False, with the cache as it was, when a file cannot be read, the
// program does not build, or the key is missing.
bool addShader(const char* vertexFile, const char* fragmentFile, const char* key);
// The node draws with the key's cached program; nothing changes for a
// missing node or a key without a program.
void setShader(CCNode* node, const char* key);

}  // namespace cocos2d
