// The distribution-channel bridge: one interface to the channel's account
// platform, whatever the channel. Results reach the one script handler as
// (code, text) events. Main thread only.
#pragma once

#include "host/script_handler.h"

enum {
    dsdk_none = 0,
    dsdk_uc = 1,
    dsdk_dj = 2,
};

enum {
    DSDK_EVENT_INIT = 0,
    DSDK_EVENT_LOGIN = 1,
    DSDK_EVENT_LOGOUT = 2,
    DSDK_EVENT_CHGACCOUNT = 3,
};

// The bridge of a build without a channel: every operation answers at once
// with its own event and the text "".
class distributionSdkI {
public:
    virtual bool initSdk();
    virtual bool showLogin();
    virtual bool showLogout();
    virtual bool showChgAccount();
    virtual ~distributionSdkI();

    // Releases the handler held before, then keeps `handler`.
    void registerScriptHandler(int handler) { m_handler.reset(handler); }
    void unregisterScriptHandler() { m_handler.reset(); }
    int getScriptHandler() const { return m_handler.get(); }

    // Calls the script handler, when there is one, with (code, text).
    void executeEventWithArgs(int code, const char* text);

private:
    host::ScriptHandler m_handler;
};

// The second channel: nothing to drive.
class ucSdk : public distributionSdkI {
public:
    bool initSdk() override;
    bool showLogin() override;
    bool showLogout() override;
    bool showChgAccount() override;
};

// The channel whose account platform this build drives.
class djSdk : public distributionSdkI {
public:
    bool initSdk() override;
    bool showLogin() override;
    bool showLogout() override;
    bool showChgAccount() override;
};

// The one bridge: made by the first call (2 djSdk, 1 ucSdk, any other number
// the no-channel bridge) and returned by every call, whatever its argument.
distributionSdkI* createdistributionSdk(int kind);
