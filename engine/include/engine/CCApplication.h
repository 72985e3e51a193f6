// The application object: the one instance becomes the shared application.
// run() launches it and turns the frame loop at the animation interval.
#pragma once

#include <string>

#include "engine/CCApplicationProtocol.h"

namespace cocos2d {

class CCApplication : public CCApplicationProtocol {
public:
    CCApplication();
    ~CCApplication() override;

    static CCApplication* sharedApplication();

    // applicationDidFinishLaunching, then frames until the view closes, the
    // director ends or the frame limit is reached. Returns 0.
    int run();

    void setAnimationInterval(double interval) override;
    double getAnimationInterval() const { return m_dAnimationInterval; }
    ccLanguageType getCurrentLanguage() override;
    TargetPlatform getTargetPlatform() override;

    void setResourceRootPath(const std::string& rootResDir);
    const std::string& getResourceRootPath() const { return m_resourceRootPath; }
    // Stop after this many frames (0: no limit).
    void setFrameLimit(unsigned int frames) { m_uFrameLimit = frames; }

protected:
    static CCApplication* sm_pSharedApplication;
    double m_dAnimationInterval = 1.0 / 60;
    std::string m_resourceRootPath;
    unsigned int m_uFrameLimit = 0;
};

}  // namespace cocos2d
