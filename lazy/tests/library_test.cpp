// Libraries opened by the first call into them: not loaded before it, the
// library's own function called through it, the address kept; a missing
// library or function ends the process with its name. Jansson stands in: this
// program does not link it.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <jansson.h>

#include <cstdlib>
#include <cstring>

#include "lazy/library.h"

namespace {

constexpr char kSoname[] = "libjansson.so.4";
lazy::Library libjansson(kSoname);

bool loaded(const char* soname) {
    void* handle = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

}  // namespace

LUMIRA_LAZY_FUNCTION(libjansson, const char*, jansson_version_str, (void), ())

namespace {

#define CHECK_OR_EXIT(condition, code) \
    if (!(condition)) std::_Exit(code)

TEST(LazyLibrary, OpensWithTheFirstCall) {
    // In a process of its own: the library may be loaded in this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CHECK_OR_EXIT(!loaded(kSoname), 3);
            const char* version = jansson_version_str();
            CHECK_OR_EXIT(loaded(kSoname), 4);
            CHECK_OR_EXIT(version && std::strncmp(version, "2.", 2) == 0, 5);
            // The same function, found once.
            std::atomic<void*> slot{nullptr};
            void* address = libjansson.function("jansson_version_str", slot);
            CHECK_OR_EXIT(address && slot.load() == address, 6);
            CHECK_OR_EXIT(libjansson.function("jansson_version_str", slot) == address, 7);
            void* handle = dlopen(kSoname, RTLD_LAZY | RTLD_NOLOAD);
            CHECK_OR_EXIT(handle && dlsym(handle, "jansson_version_str") == address, 8);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(LazyLibrary, MissingLibraryOrFunctionEndsTheProcessWithItsName) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static lazy::Library missing("liblumira-no-such-library.so.1");
    std::atomic<void*> slot{nullptr};
    EXPECT_DEATH(missing.function("anything", slot), "cannot load liblumira-no-such-library.so.1");
    EXPECT_DEATH(libjansson.function("json_no_such_function", slot), "libjansson.so.4 has no json_no_such_function");
    EXPECT_EQ(nullptr, slot.load());
}

}  // namespace
