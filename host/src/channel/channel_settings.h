// The channel's build settings. The key is handed to the platform only: never
// print or log it.
#pragma once

namespace host {

const char* channelAppId();
const char* channelAppKey();
const char* channelUrlScheme();

}  // namespace host
