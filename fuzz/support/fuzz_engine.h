// What the targets on the drawing side share: one headless GL frame for the
// whole process, a folder of fixture files the inputs are written beside,
// and the engine's caches emptied between inputs so that memory stays flat.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTextureCache.h"

namespace fuzz_engine {

// The frame every target draws into; made on the first call. Without it
// textures, shaders and labels cannot be made, so the target stops.
inline void startHeadlessView() {
    static const bool started = [] {
        cocos2d::CCEGLView* view = cocos2d::CCEGLView::sharedOpenGLView();
        if (!view->initHeadless(64, 64)) return false;
        view->setDesignResolutionSize(64, 64, cocos2d::kResolutionExactFit);
        cocos2d::CCDirector* director = cocos2d::CCDirector::sharedDirector();
        director->setOpenGLView(view);
        director->setFixedDeltaTime(1.0f / 30);
        director->setProjection(cocos2d::kCCDirectorProjection2D);
        return true;
    }();
    if (!started) {
        std::fprintf(stderr, "no headless GL frame (Mesa's surfaceless EGL platform)\n");
        std::abort();
    }
}

// A temporary folder holding copies of fixture files and folders (relative
// to the source tree), removed with the object.
class FixtureFolder {
public:
    explicit FixtureFolder(const std::vector<std::string>& fixtures) {
        namespace fs = std::filesystem;
        // In memory where there is such a file system: every input is a write.
        std::error_code shm;
        const fs::path base = fs::is_directory("/dev/shm", shm) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "lumira-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
        for (const std::string& fixture : fixtures) {
            const fs::path from = fs::path(LUMIRA_SOURCE_DIR) / fixture;
            std::error_code ec;
            fs::copy(from, fs::path(path_) / from.filename(), fs::copy_options::recursive, ec);
            if (ec) {
                std::fprintf(stderr, "cannot copy the fixture %s: %s\n", from.c_str(), ec.message().c_str());
                std::abort();
            }
        }
    }
    ~FixtureFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    FixtureFolder(const FixtureFolder&) = delete;
    FixtureFolder& operator=(const FixtureFolder&) = delete;

    std::string path(const std::string& name) const { return path_ + "/" + name; }

    // Replaces the file's contents with the bytes; returns its path.
    std::string write(const std::string& name, const uint8_t* data, size_t size) const {
        const std::string file = path(name);
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) std::abort();
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd, data + done, size - done);
            if (n <= 0) std::abort();
            done += static_cast<size_t>(n);
        }
        close(fd);
        return file;
    }

private:
    std::string path_;
};

// Autoreleased objects freed, textures and sprite frames forgotten.
inline void forgetCaches() {
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    cocos2d::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    cocos2d::CCTextureCache::sharedTextureCache()->removeAllTextures();
}

}  // namespace fuzz_engine
