// The host's library, opened by its first use: libcurl by the first transfer
// (with its TLS, HTTP/2, SSH, LDAP and Kerberos libraries it costs a launch
// more than the rest of the host). Every function of libcurl that the host
// calls is defined here; OpenSSL's (the MD5 of the base functions) are in the
// program's one list of them, transport/src/lazy_libraries.cpp.
#define CURL_DISABLE_TYPECHECK  // the checks are macros named like the functions
#include <curl/curl.h>

#include <cstdarg>

#include "lazy/library.h"

namespace {
lazy::Library libcurl("libcurl.so.4");
}  // namespace

// libcurl.so.4
LUMIRA_LAZY_FUNCTION(libcurl, void, curl_easy_cleanup, (CURL * curl), (curl))
LUMIRA_LAZY_FUNCTION(libcurl, char*, curl_easy_escape, (CURL * handle, const char* string, int length),
                     (handle, string, length))
LUMIRA_LAZY_FUNCTION(libcurl, CURL*, curl_easy_init, (void), ())
LUMIRA_LAZY_FUNCTION(libcurl, CURLcode, curl_easy_perform, (CURL * curl), (curl))
LUMIRA_LAZY_FUNCTION(libcurl, void, curl_free, (void* p), (p))
LUMIRA_LAZY_FUNCTION(libcurl, CURLcode, curl_global_init, (long flags), (flags))
LUMIRA_LAZY_FUNCTION(libcurl, struct curl_slist*, curl_slist_append, (struct curl_slist * list, const char* data),
                     (list, data))
LUMIRA_LAZY_FUNCTION(libcurl, void, curl_slist_free_all, (struct curl_slist * list), (list))

// The two variadic functions take one more argument, whose type the option
// or the information names.
// Their last named parameter is an enum of int range, which no promotion
// changes; clang warns about any enum there.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif
extern "C" LUMIRA_LAZY_VISIBILITY CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    static std::atomic<void*> address{nullptr};
    auto real = reinterpret_cast<decltype(&curl_easy_setopt)>(libcurl.function("curl_easy_setopt", address));
    va_list args;
    va_start(args, option);
    CURLcode code;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        code = real(handle, option, va_arg(args, long));
    } else if (option < CURLOPTTYPE_OFF_T) {
        // Object, text, list and function pointers alike.
        code = real(handle, option, va_arg(args, void*));
    } else if (option < CURLOPTTYPE_BLOB) {
        code = real(handle, option, va_arg(args, curl_off_t));
    } else {
        code = real(handle, option, va_arg(args, void*));
    }
    va_end(args);
    return code;
}

// Every piece of information is written through a pointer.
extern "C" LUMIRA_LAZY_VISIBILITY CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    static std::atomic<void*> address{nullptr};
    auto real = reinterpret_cast<decltype(&curl_easy_getinfo)>(libcurl.function("curl_easy_getinfo", address));
    va_list args;
    va_start(args, info);
    void* out = va_arg(args, void*);
    va_end(args);
    return real(handle, info, out);
}
