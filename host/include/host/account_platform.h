// The channel's account platform as the bridge sees it: a shared facade with
// configuration, login, logout and member queries, and three notifications.
// The platform of this build is a fake one that tests drive.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

struct AccountLoginResult {
    std::string token;
    std::string memberId;
};

// The logout notification's dictionary: "error_code" and "error_msg".
struct AccountLogoutResult {
    std::string errorCode;
    std::string errorMessage;
};

enum class AccountNotification { LoginResult, LogoutResult, WindowClosed };

class AccountPlatformObserver {
public:
    virtual ~AccountPlatformObserver() = default;
    virtual void dealDJPlatformLoginResultNotify(const AccountLoginResult& result) = 0;
    virtual void dealDJPlatformLogoutResultNotify(const AccountLogoutResult& result) = 0;
    virtual void dealDJPlatformCloseNotify() = 0;
};

class AccountPlatform {
public:
    virtual ~AccountPlatform() = default;

    virtual void setAppId(const std::string& appId) = 0;
    virtual void setAppKey(const std::string& appKey) = 0;
    virtual void setServerId(const std::string& serverId) = 0;
    virtual void setSupportedOrientations(int mask) = 0;
    virtual void startInitialisation() = 0;
    virtual void setFloatButtonPosition(int position) = 0;
    virtual void setUrlScheme(const std::string& scheme) = 0;

    virtual bool isLoggedIn() const = 0;
    virtual void showLoginView() = 0;
    virtual void logout() = 0;
    virtual void setAutoLogin(bool on) = 0;
    // Absent while no member is logged in.
    virtual std::optional<std::string> memberId() const = 0;
    virtual std::string token() const = 0;

    // The platform's notification centre: `observer` hears `notification`
    // from any sender until the process ends.
    virtual void addObserver(AccountPlatformObserver* observer, AccountNotification notification) = 0;
};

// The process's platform facade.
AccountPlatform& sharedAccountPlatform();

// A platform with no windows: it records what it is told and posts its
// notifications when a test finishes a login or a logout. The key it is given
// is kept only to be compared, never shown.
class FakeAccountPlatform : public AccountPlatform {
public:
    static FakeAccountPlatform& shared();

    void setAppId(const std::string& appId) override;
    void setAppKey(const std::string& appKey) override;
    void setServerId(const std::string& serverId) override;
    void setSupportedOrientations(int mask) override;
    void startInitialisation() override;
    void setFloatButtonPosition(int position) override;
    void setUrlScheme(const std::string& scheme) override;

    bool isLoggedIn() const override;
    void showLoginView() override;
    void logout() override;
    void setAutoLogin(bool on) override;
    std::optional<std::string> memberId() const override;
    std::string token() const override;

    void addObserver(AccountPlatformObserver* observer, AccountNotification notification) override;

    // Driving the platform as its user would.
    // The login window succeeds: the member is logged in and observers hear it.
    void finishLogin(const std::string& token, const std::string& memberId);
    // A logout finishes with `errorCode`; "0" logs the member out.
    void finishLogout(const std::string& errorCode, const std::string& errorMessage);
    void closeWindow();

    // What the platform was told.
    struct Record {
        std::string appId;
        std::string appKey;
        std::string serverId;
        int orientations = 0;
        int initialisations = 0;
        int floatButtonPosition = -1;
        std::string urlScheme;
        int loginWindowOpens = 0;
        int logoutRequests = 0;
        bool autoLogin = true;
        int observerRegistrations = 0;
    };
    const Record& record() const { return m_record; }

    // Back to a fresh platform: nobody logged in, nothing recorded, no observers.
    void reset();

private:
    template <typename Call>
    void notify(AccountNotification notification, Call call);

    Record m_record;
    bool m_loggedIn = false;
    std::optional<std::string> m_memberId;
    std::string m_token;
    std::vector<std::pair<AccountPlatformObserver*, AccountNotification>> m_observers;
};

}  // namespace host
