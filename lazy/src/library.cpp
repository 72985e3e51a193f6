#include "lazy/library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace lazy {

void* Library::resolve(const char* name, std::atomic<void*>& cache) {
    void* handle = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!handle_) {
            // Global like a linked library: what it loads finds its symbols.
            handle_ = dlopen(soname_, RTLD_LAZY | RTLD_GLOBAL);
            if (!handle_) {
                std::fprintf(stderr, "lumira: cannot load %s: %s\n", soname_, dlerror());
                std::abort();
            }
        }
        handle = handle_;
    }
    void* address = dlsym(handle, name);
    if (!address) {
        std::fprintf(stderr, "lumira: %s has no %s\n", soname_, name);
        std::abort();
    }
    cache.store(address, std::memory_order_release);
    return address;
}

}  // namespace lazy
