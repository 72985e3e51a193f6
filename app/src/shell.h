// The Linux shell in place of the device's application delegate and view
// controller: command line, window or headless surface, life-cycle
// forwarding, then the engine's application loop.
#pragma once

#include <string>

namespace lumira {

struct ShellOptions {
    bool headless = false;
    unsigned int frames = 0;  // 0: run until the window closes
    // The window's and the headless frame's size in pixels; 0: the portrait
    // defaults.
    unsigned int width = 0;
    unsigned int height = 0;
    // Any script error the scripts did not catch ends the run with status 3.
    bool failOnScriptError = false;
    std::string screenshot;
    std::string writable;
    std::string caFile;  // CA certificates (PEM) the game-server link and WebSocket trust besides the system's
    std::string bundle;
    bool help = false;
};

extern const char* const kUsage;

// False with a message for an unknown option or a bad value.
bool parseOptions(int argc, const char* const* argv, ShellOptions* options, std::string* error);

// Sets up the file utilities and the view, starts the shared application and
// returns the process's exit code.
int runShell(const ShellOptions& options);

}  // namespace lumira
