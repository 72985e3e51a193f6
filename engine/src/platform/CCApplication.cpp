#include "engine/CCApplication.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCFileUtils.h"

namespace cocos2d {

CCApplication* CCApplication::sm_pSharedApplication = nullptr;

CCApplication::CCApplication() { sm_pSharedApplication = this; }

CCApplication::~CCApplication() {
    if (sm_pSharedApplication == this) {
        sm_pSharedApplication = nullptr;
    }
}

CCApplication* CCApplication::sharedApplication() { return sm_pSharedApplication; }

void CCApplication::setAnimationInterval(double interval) {
    if (interval > 0) {
        m_dAnimationInterval = interval;
    }
}

int CCApplication::run() {
    // A launch that failed (its first script did not run) ends the program
    // with a failure status instead of turning an empty loop.
    if (!applicationDidFinishLaunching()) {
        return 1;
    }
    using clock = std::chrono::steady_clock;
    CCDirector* director = CCDirector::sharedDirector();
    unsigned int frames = 0;
    clock::time_point next = clock::now();
    for (;;) {
        CCEGLView* view = director->getOpenGLView();
        if (director->isPurged() || (view && view->windowShouldClose())) {
            break;
        }
        if (m_uFrameLimit != 0 && frames >= m_uFrameLimit) {
            break;
        }
        const clock::time_point now = clock::now();
        if (now < next) {
            std::this_thread::sleep_until(next);
            continue;
        }
        next = now + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(m_dAnimationInterval));
        director->mainLoop();
        ++frames;
        if (CCEGLView* current = director->getOpenGLView()) {
            current->pollEvents();
        }
    }
    return 0;
}

// The locale's language as POSIX gives it: LC_ALL, then LC_MESSAGES, then
// LANG ("zh_CN.UTF-8" is Chinese); anything else, "C" included, is English.
ccLanguageType CCApplication::getCurrentLanguage() {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    const char* value = nullptr;
    for (const char* name : names) {
        value = std::getenv(name);
        if (value && *value) {
            break;
        }
    }
    if (!value || std::strlen(value) < 2 || (value[2] != '\0' && value[2] != '_' && value[2] != '.' && value[2] != '@')) {
        return kLanguageEnglish;
    }
    struct {
        const char* code;
        ccLanguageType type;
    } table[] = {
        {"zh", kLanguageChinese},  {"fr", kLanguageFrench},    {"it", kLanguageItalian},    {"de", kLanguageGerman},
        {"es", kLanguageSpanish},  {"ru", kLanguageRussian},   {"ko", kLanguageKorean},     {"ja", kLanguageJapanese},
        {"hu", kLanguageHungarian}, {"pt", kLanguagePortuguese}, {"ar", kLanguageArabic},
    };
    for (const auto& entry : table) {
        if (std::strncmp(value, entry.code, 2) == 0) {
            return entry.type;
        }
    }
    return kLanguageEnglish;
}

TargetPlatform CCApplication::getTargetPlatform() { return kTargetLinux; }

void CCApplication::setResourceRootPath(const std::string& rootResDir) {
    m_resourceRootPath = rootResDir;
    if (!m_resourceRootPath.empty() && m_resourceRootPath.back() != '/') {
        m_resourceRootPath += '/';
    }
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(m_resourceRootPath);
}

}  // namespace cocos2d
