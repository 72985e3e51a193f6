// The client version, emptying a directory and handing a URL to the desktop.
#pragma once

#include <string>

// "0.2.0".
const char* GameVersion();

// Removes every entry of the directory (subdirectories with their content);
// the directory itself stays. Errors are ignored; a missing path, an empty
// path and the root directory are left alone.
void ClearDir(const char* path);

// Asks the desktop to open the URL with xdg-open (started directly, never
// through a shell) and returns whether it succeeded. A text that is not an
// absolute URL gives false without starting anything.
bool openURL(const std::string& url);
