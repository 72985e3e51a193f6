// Temporary bundles and console capture for the studio tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/studio/CCArmatureDataManager.h"
#include "engine/studio/CCDataReaderHelper.h"

namespace studio_testing {

class TempDir {
public:
    TempDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "lumira-studio-XXXXXX").string();
        const char* made = mkdtemp(templ.data());
        path_ = made ? made : "";
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

private:
    std::string path_;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string fixtureDir() { return std::string(LUMIRA_TEST_DIR) + "/fixtures"; }

// Each case starts from an empty manager, a fresh reader and the given bundle
// root, and leaves no key behind.
class StudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        cocos2d::extension::CCArmatureDataManager::purge();
        cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(fixtureDir());
    }
    void TearDown() override {
        cocos2d::extension::CCArmatureDataManager::purge();
        cocos2d::extension::CCDataReaderHelper::setPositionReadScale(1);
        cocos2d::CCFileCrypto::sharedFileCrypto()->cleanupXXTEAKeyAndSign();
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
    }
};

}  // namespace studio_testing
