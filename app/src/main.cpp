// The program's entry point: the one application object exists before main,
// as the engine expects of its shared application, and the layout reader
// knows the custom widgets before any layout can be read.
#include <cstdio>
#include <string>

#include "app/AppDelegate.h"
#include "shell.h"
#include "ui/CustomWidgetReaders.h"

namespace {
AppDelegate s_sharedApplication;
[[maybe_unused]] const bool s_widgetTypesRegistered = (RegisterWidgetType(), true);
}  // namespace

int main(int argc, char** argv) {
    lumira::ShellOptions options;
    options.bundle = LUMIRA_DEFAULT_BUNDLE;
    std::string error;
    if (!lumira::parseOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "lumira: %s\n%s", error.c_str(), lumira::kUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(lumira::kUsage, stdout);
        return 0;
    }
    return lumira::runShell(options);
}
