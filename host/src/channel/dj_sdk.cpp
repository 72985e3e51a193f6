#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "channel/bridge_runtime.h"
#include "channel/bridge_state.h"
#include "channel/channel_settings.h"
#include "host/account_platform.h"
#include "host/distribution_sdk.h"

namespace {

const char* const kServerId = "1";
const int kAllOrientations = 30;
const int kFloatButtonPosition = 6;
const float kLoginDebounceSeconds = 3.0f;

// Turns the platform's notifications into the bridge's events.
class djSdkDelegate : public host::AccountPlatformObserver {
public:
    void dealDJPlatformLoginResultNotify(const host::AccountLoginResult& result) override;
    void dealDJPlatformLogoutResultNotify(const host::AccountLogoutResult& result) override;
    void dealDJPlatformCloseNotify() override {}
    void delayCallLogin();
};

// Present once the platform is initialised.
std::unique_ptr<djSdkDelegate> sdkDelegate;
// The member logged in when the scripts asked to switch accounts.
std::optional<std::string> lastMemberId;
// True while the login window was opened less than 3 seconds ago.
bool loginShow = false;

// Through the one bridge and its handler.
void raiseEvent(int code, const std::string& text) {
    createdistributionSdk(dsdk_none)->executeEventWithArgs(code, text.c_str());
}

void djSdkDelegate::dealDJPlatformLoginResultNotify(const host::AccountLoginResult& result) {
    const std::string text = result.token + "|" + result.memberId;
    // After a switch, the same member coming back is the switch's answer; a
    // different member is a new login, which the scripts must hear too.
    if (lastMemberId && *lastMemberId == result.memberId)
        raiseEvent(DSDK_EVENT_CHGACCOUNT, text);
    else
        raiseEvent(DSDK_EVENT_LOGIN, text);
}

void djSdkDelegate::dealDJPlatformLogoutResultNotify(const host::AccountLogoutResult& result) {
    std::string text;
    // The code's integer value (strtol: no undefined overflow as with atoi).
    if (std::strtol(result.errorCode.c_str(), nullptr, 10) != 0) {
        text = result.errorCode + "|" + result.errorMessage;
    } else {
        host::sharedAccountPlatform().setAutoLogin(false);
    }
    raiseEvent(DSDK_EVENT_LOGOUT, text);
}

void djSdkDelegate::delayCallLogin() { loginShow = false; }

}  // namespace

bool djSdk::initSdk() {
    if (sdkDelegate) return true;
    host::AccountPlatform& platform = host::sharedAccountPlatform();
    platform.setAppId(host::channelAppId());
    platform.setAppKey(host::channelAppKey());
    platform.setServerId(kServerId);
    platform.setSupportedOrientations(kAllOrientations);
    platform.startInitialisation();
    platform.setFloatButtonPosition(kFloatButtonPosition);
    platform.setUrlScheme(host::channelUrlScheme());
    sdkDelegate = std::make_unique<djSdkDelegate>();
    platform.addObserver(sdkDelegate.get(), host::AccountNotification::LoginResult);
    platform.addObserver(sdkDelegate.get(), host::AccountNotification::LogoutResult);
    platform.addObserver(sdkDelegate.get(), host::AccountNotification::WindowClosed);
    return true;
}

bool djSdk::showLogin() {
    host::AccountPlatform& platform = host::sharedAccountPlatform();
    if (platform.isLoggedIn() || loginShow) return true;
    platform.showLoginView();
    loginShow = true;
    // The window reopens 3 seconds on even when the platform was never
    // initialised and so has no delegate to ask.
    host::callAfter(kLoginDebounceSeconds, [] {
        if (sdkDelegate)
            sdkDelegate->delayCallLogin();
        else
            loginShow = false;
    });
    return true;
}

bool djSdk::showLogout() {
    host::AccountPlatform& platform = host::sharedAccountPlatform();
    if (platform.isLoggedIn()) platform.logout();
    return true;
}

bool djSdk::showChgAccount() {
    host::AccountPlatform& platform = host::sharedAccountPlatform();
    // With nobody logged in there is no member to come back to.
    lastMemberId = platform.memberId();
    platform.setAutoLogin(false);
    platform.showLoginView();
    return true;
}

namespace host {

void forgetDjState() {
    sdkDelegate.reset();
    lastMemberId.reset();
    loginShow = false;
}

}  // namespace host
