#include "host/platform_services.h"

const char* GameVersion() { return "0.2.0"; }
