#include "host/distribution_sdk.h"

#include <memory>

#include "channel/bridge_state.h"

namespace {

// The one bridge of the process.
std::unique_ptr<distributionSdkI> distributionSdk;

}  // namespace

distributionSdkI::~distributionSdkI() = default;

bool distributionSdkI::initSdk() {
    executeEventWithArgs(DSDK_EVENT_INIT, "");
    return true;
}

bool distributionSdkI::showLogin() {
    executeEventWithArgs(DSDK_EVENT_LOGIN, "");
    return true;
}

bool distributionSdkI::showLogout() {
    executeEventWithArgs(DSDK_EVENT_LOGOUT, "");
    return true;
}

bool distributionSdkI::showChgAccount() {
    executeEventWithArgs(DSDK_EVENT_CHGACCOUNT, "");
    return true;
}

void distributionSdkI::executeEventWithArgs(int code, const char* text) { m_handler.call({code, text}); }

distributionSdkI* createdistributionSdk(int kind) {
    if (!distributionSdk) {
        switch (kind) {
            case dsdk_dj:
                distributionSdk = std::make_unique<djSdk>();
                break;
            case dsdk_uc:
                distributionSdk = std::make_unique<ucSdk>();
                break;
            default:
                distributionSdk = std::make_unique<distributionSdkI>();
                break;
        }
    }
    return distributionSdk.get();
}

namespace host {

void forgetBridge() { distributionSdk.reset(); }

}  // namespace host
