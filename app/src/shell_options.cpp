#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell.h"

namespace lumira {

const char* const kUsage =
    "usage: lumira [--headless] [--frames N] [--size WxH] [--screenshot FILE] [--writable DIR] [--ca-file FILE]\n"
    "              [--fail-on-script-error] [BUNDLE_DIR]\n";

namespace {

bool parseCount(const char* text, unsigned int* out) {
    if (!text || !*text || *text == '-' || *text == '+') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (errno != 0 || *end != '\0' || value > 0xFFFFFFFFul) return false;
    *out = static_cast<unsigned int>(value);
    return true;
}

// "WxH", each side 1 to 8192 pixels.
bool parseSize(const char* text, unsigned int* width, unsigned int* height) {
    const char* x = text ? std::strchr(text, 'x') : nullptr;
    if (!x) return false;
    const std::string w(text, x);
    unsigned int wv = 0, hv = 0;
    if (!parseCount(w.c_str(), &wv) || !parseCount(x + 1, &hv)) return false;
    if (wv == 0 || hv == 0 || wv > 8192 || hv > 8192) return false;
    *width = wv;
    *height = hv;
    return true;
}

}  // namespace

bool parseOptions(int argc, const char* const* argv, ShellOptions* options, std::string* error) {
    bool haveBundle = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                *error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--headless") {
            options->headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options->help = true;
        } else if (arg == "--frames") {
            const char* text = value("--frames");
            if (!text) return false;
            if (!parseCount(text, &options->frames)) {
                *error = "--frames needs a whole number, not '" + std::string(text) + "'";
                return false;
            }
        } else if (arg == "--size") {
            const char* text = value("--size");
            if (!text) return false;
            if (!parseSize(text, &options->width, &options->height)) {
                *error = "--size needs WIDTHxHEIGHT in pixels (1 to 8192 each), not '" + std::string(text) + "'";
                return false;
            }
        } else if (arg == "--fail-on-script-error") {
            options->failOnScriptError = true;
        } else if (arg == "--screenshot") {
            const char* text = value("--screenshot");
            if (!text) return false;
            options->screenshot = text;
        } else if (arg == "--writable") {
            const char* text = value("--writable");
            if (!text) return false;
            options->writable = text;
        } else if (arg == "--ca-file") {
            const char* text = value("--ca-file");
            if (!text) return false;
            options->caFile = text;
        } else if (arg.size() > 1 && arg[0] == '-') {
            *error = "unknown option '" + arg + "'";
            return false;
        } else if (!haveBundle) {
            options->bundle = arg;
            haveBundle = true;
        } else {
            *error = "more than one bundle directory";
            return false;
        }
    }
    return true;
}

}  // namespace lumira
