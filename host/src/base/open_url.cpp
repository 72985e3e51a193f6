#include "host/platform_services.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// An absolute URL: a scheme, ":", then only characters a URL may hold, each
// "%" starting an escape. Texts with blanks or other raw characters are not
// URLs, as the platform's URL parser would refuse them.
bool isAbsoluteUrl(const std::string& url) {
    static const char kAllowed[] = "-._~:/?#[]@!$&'()*+,;=";
    std::size_t i = 0;
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    while (i < url.size() &&
           (std::isalnum(static_cast<unsigned char>(url[i])) || url[i] == '+' || url[i] == '-' || url[i] == '.'))
        ++i;
    if (i == url.size() || url[i] != ':') return false;
    for (++i; i < url.size(); ++i) {
        const char c = url[i];
        if (c == '%') {
            if (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])) return false;
            i += 2;
        } else if (!std::isalnum(static_cast<unsigned char>(c)) && (c == '\0' || !std::strchr(kAllowed, c))) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool openURL(const std::string& url) {
    if (!isAbsoluteUrl(url)) return false;
    char program[] = "xdg-open";
    std::string argument = url;  // starts with a letter, so never read as an option
    char* argv[] = {program, argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
