#include "host/distribution_sdk.h"

#include <memory>

#include "channel/bridge_runtime.h"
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

void distributionSdkI::registerScriptHandler(int handler) {
    unregisterScriptHandler();
    m_scriptHandler = handler;
}

void distributionSdkI::unregisterScriptHandler() {
    if (m_scriptHandler != 0) {
        host::detail::releaseScriptHandler(m_scriptHandler);
        m_scriptHandler = 0;
    }
}

void distributionSdkI::executeEventWithArgs(int code, const char* text) {
    if (m_scriptHandler > 0) host::detail::callScriptHandler(m_scriptHandler, code, text ? text : "");
}

distributionSdkI* createdistributionSdk(int kind) {
    if (!distributionSdk) {
        switch (kind) {
        case dsdk_dj: distributionSdk = std::make_unique<djSdk>(); break;
        case dsdk_uc: distributionSdk = std::make_unique<ucSdk>(); break;
        default: distributionSdk = std::make_unique<distributionSdkI>(); break;
        }
    }
    return distributionSdk.get();
}

namespace host {
namespace detail {

void forgetBridge() { distributionSdk.reset(); }

}  // namespace detail
}  // namespace host
