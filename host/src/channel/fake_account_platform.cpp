#include "host/account_platform.h"

namespace host {

AccountPlatform& sharedAccountPlatform() { return FakeAccountPlatform::shared(); }

FakeAccountPlatform& FakeAccountPlatform::shared() {
    static FakeAccountPlatform platform;
    return platform;
}

void FakeAccountPlatform::setAppId(const std::string& appId) { m_record.appId = appId; }
void FakeAccountPlatform::setAppKey(const std::string& appKey) { m_record.appKey = appKey; }
void FakeAccountPlatform::setServerId(const std::string& serverId) { m_record.serverId = serverId; }
void FakeAccountPlatform::setSupportedOrientations(int mask) { m_record.orientations = mask; }
void FakeAccountPlatform::startInitialisation() { ++m_record.initialisations; }
void FakeAccountPlatform::setFloatButtonPosition(int position) { m_record.floatButtonPosition = position; }
void FakeAccountPlatform::setUrlScheme(const std::string& scheme) { m_record.urlScheme = scheme; }

bool FakeAccountPlatform::isLoggedIn() const { return m_loggedIn; }
void FakeAccountPlatform::showLoginView() { ++m_record.loginWindowOpens; }
void FakeAccountPlatform::logout() { ++m_record.logoutRequests; }
void FakeAccountPlatform::setAutoLogin(bool on) { m_record.autoLogin = on; }
std::optional<std::string> FakeAccountPlatform::memberId() const { return m_memberId; }
std::string FakeAccountPlatform::token() const { return m_token; }

void FakeAccountPlatform::addObserver(AccountPlatformObserver* observer, AccountNotification notification) {
    ++m_record.observerRegistrations;
    m_observers.emplace_back(observer, notification);
}

template <typename Call>
void FakeAccountPlatform::notify(AccountNotification notification, Call call) {
    // Observers may register more while hearing one: walk a copy.
    const auto observers = m_observers;
    for (const auto& [observer, name] : observers) {
        if (name == notification) call(*observer);
    }
}

void FakeAccountPlatform::finishLogin(const std::string& token, const std::string& memberId) {
    m_loggedIn = true;
    m_token = token;
    m_memberId = memberId;
    const AccountLoginResult result{token, memberId};
    notify(AccountNotification::LoginResult,
           [&](AccountPlatformObserver& o) { o.dealDJPlatformLoginResultNotify(result); });
}

void FakeAccountPlatform::finishLogout(const std::string& errorCode, const std::string& errorMessage) {
    if (errorCode == "0") {
        m_loggedIn = false;
        m_token.clear();
        m_memberId.reset();
    }
    const AccountLogoutResult result{errorCode, errorMessage};
    notify(AccountNotification::LogoutResult,
           [&](AccountPlatformObserver& o) { o.dealDJPlatformLogoutResultNotify(result); });
}

void FakeAccountPlatform::closeWindow() {
    notify(AccountNotification::WindowClosed, [](AccountPlatformObserver& o) { o.dealDJPlatformCloseNotify(); });
}

void FakeAccountPlatform::reset() {
    m_record = Record();
    m_loggedIn = false;
    m_memberId.reset();
    m_token.clear();
    m_observers.clear();
}

}  // namespace host
