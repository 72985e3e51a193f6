// Shared libraries that the launch does not need, opened by the program's
// first call into them. A library linked the usual way is loaded and
// relocated, with everything it pulls in, before main, and joins the global
// scope that every later relocation searches (Mesa's among them). Pango and
// cairo (with fontconfig, FreeType, HarfBuzz and GLib), libcurl (with its TLS,
// HTTP/2, SSH, LDAP and Kerberos libraries), OpenSSL, libuv and Jansson (a
// server link not yet opened) and GLFW (a window the headless program never
// opens) cost more than the rest of the launch together.
//
// Such a library stays off the link line (its headers stay on the include
// path), and one source file defines every function the program calls in it:
//
//   namespace { lazy::Library libcurl("libcurl.so.4"); }
//   LUMIRA_LAZY_FUNCTION(libcurl, CURL*, curl_easy_init, (void), ())
//
// The definition must match the library's own declaration, which the file
// includes, so a wrong signature does not compile; a function missing from
// the list does not link. The functions are hidden: the program's calls bind
// to them, the process's other libraries keep calling the library itself.
#pragma once

#include <atomic>
#include <mutex>

namespace lazy {

class Library {
public:
    // The library's soname (the one the program was built against).
    constexpr explicit Library(const char* soname) : soname_(soname) {}
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // The function's address, opening the library on first use. `cache` is
    // the function's own slot. A missing library or function ends the
    // process with a message, as a missing one would at launch.
    void* function(const char* name, std::atomic<void*>& cache) {
        void* address = cache.load(std::memory_order_acquire);
        return address ? address : resolve(name, cache);
    }

private:
    void* resolve(const char* name, std::atomic<void*>& cache);

    const char* soname_;
    std::mutex mutex_;
    void* handle_ = nullptr;  // under mutex_
};

}  // namespace lazy

// Defines `ret name params` to call the library's function of that name with
// `args` (the parameter names in parentheses). For functions of fixed
// arguments only: a variadic one needs a definition that reads its arguments.
//
// clang refuses to hide a function that its header declared with default
// visibility. There the definition keeps the header's visibility: a program
// puts its own definitions in its dynamic symbol table only for a library on
// its link line that needs them, and these libraries are not on it.
#if defined(__clang__)
#define LUMIRA_LAZY_VISIBILITY
#else
#define LUMIRA_LAZY_VISIBILITY __attribute__((visibility("hidden")))
#endif
#define LUMIRA_LAZY_FUNCTION(library, ret, name, params, args)                           \
    extern "C" LUMIRA_LAZY_VISIBILITY ret name params {                                  \
        static std::atomic<void*> address{nullptr};                                      \
        return reinterpret_cast<decltype(&name)>(library.function(#name, address)) args; \
    }
