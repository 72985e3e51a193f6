// The GL view's platform-neutral part: frame size, design resolution and its
// policies, and the viewport and scissor set in design points.
#pragma once

#include <string>

#include "engine/CCGeometry.h"

namespace cocos2d {

enum ResolutionPolicy {
    // The whole design area fills the frame; the two axes may scale differently.
    kResolutionExactFit,
    // One scale, the larger: fills the frame, part of the design area is cut.
    kResolutionNoBorder,
    // One scale, the smaller: all of the design area shows, with borders.
    kResolutionShowAll,
    // The design height fills the frame; the design width follows the frame.
    kResolutionFixedHeight,
    // The design width fills the frame; the design height follows the frame.
    kResolutionFixedWidth,
    kResolutionUnKnown,
};

class CCEGLViewProtocol {
public:
    CCEGLViewProtocol();
    virtual ~CCEGLViewProtocol();

    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool bOpen) { (void)bOpen; }

    // The frame (window or surface) size in pixels.
    virtual const CCSize& getFrameSize() const { return m_obScreenSize; }
    virtual void setFrameSize(float width, float height);
    virtual CCSize getVisibleSize() const;
    virtual CCPoint getVisibleOrigin() const;

    // Ignored when the width or the height is 0 (or the policy unknown).
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy);
    virtual const CCSize& getDesignResolutionSize() const { return m_obDesignResolutionSize; }

    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled();
    virtual CCRect getScissorRect();

    virtual void setViewName(const char* pszViewName) { m_szViewName = pszViewName ? pszViewName : ""; }
    const char* getViewName() const { return m_szViewName.c_str(); }

    const CCRect& getViewPortRect() const { return m_obViewPortRect; }
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }
    ResolutionPolicy getResolutionPolicy() const { return m_eResolutionPolicy; }

protected:
    // Recomputes scales and viewport from the frame and the design size.
    void updateDesignResolutionSize();

    CCSize m_obScreenSize;
    CCSize m_obDesignResolutionSize;
    // The design size as asked for, before a fixed-side policy adapts it.
    CCSize m_obRequestedDesignSize;
    CCRect m_obViewPortRect;
    std::string m_szViewName;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    ResolutionPolicy m_eResolutionPolicy = kResolutionUnKnown;
};

}  // namespace cocos2d
