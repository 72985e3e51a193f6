#include "host/distribution_sdk.h"

bool ucSdk::initSdk() { return true; }
bool ucSdk::showLogin() { return true; }
bool ucSdk::showLogout() { return true; }
bool ucSdk::showChgAccount() { return true; }
