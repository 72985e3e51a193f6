// The GL view's platform-neutral part: frame size, design resolution and its
// policies, the viewport and scissor set in design points, and the touches:
// points of the frame (pixels, y downward) become view points of the design
// area through the policy's scale and viewport.
#pragma once

#include <map>
#include <string>

#include "engine/CCGeometry.h"

namespace cocos2d {

class CCSet;
class CCTouch;
class EGLTouchDelegate;

// Touches followed at the same time; more are ignored.
#define CC_MAX_TOUCHES 5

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

    // Ignored unless the width and the height are finite and above 0 (and
    // the policy known).
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy);
    virtual const CCSize& getDesignResolutionSize() const { return m_obDesignResolutionSize; }

    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled();
    virtual CCRect getScissorRect();

    virtual void setViewName(const char* pszViewName) { m_szViewName = pszViewName ? pszViewName : ""; }
    const char* getViewName() const { return m_szViewName.c_str(); }

    // Where touches go (the director's touch dispatcher); not owned.
    virtual void setTouchDelegate(EGLTouchDelegate* pDelegate) { m_pDelegate = pDelegate; }
    EGLTouchDelegate* getTouchDelegate() const { return m_pDelegate; }

    // Touches of the platform: num touches with their platform ids and
    // their frame points. A touch that begins takes a free slot (0 to 4),
    // which becomes its CCTouch id; a move, end or cancel of an id that has
    // not begun (or of one that began twice) is ignored, as is a touch when
    // all slots are taken.
    virtual void handleTouchesBegin(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesMove(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesEnd(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesCancel(int num, int ids[], float xs[], float ys[]);
    // The view point of a frame point.
    CCPoint frameToViewPoint(float x, float y) const;

    const CCRect& getViewPortRect() const { return m_obViewPortRect; }
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }
    ResolutionPolicy getResolutionPolicy() const { return m_eResolutionPolicy; }

protected:
    // Recomputes scales and viewport from the frame and the design size.
    void updateDesignResolutionSize();
    // The touches of an end or cancel, their slots freed; false when none.
    bool takeEndedTouches(CCSet* set, int num, int ids[], float xs[], float ys[]);
    int takeFreeSlot();

    EGLTouchDelegate* m_pDelegate = nullptr;
    // Slot -> touch (retained), and platform id -> slot.
    CCTouch* m_pTouches[CC_MAX_TOUCHES] = {};
    std::map<int, int> m_touchSlots;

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
