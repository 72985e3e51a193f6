// Layers: window-sized nodes placed by their bottom left corner. A plain
// layer, one with colour and opacity, a solid-colour layer and a two-colour
// gradient layer.
//
// A layer with touch enabled registers with the director's touch dispatcher
// while it runs: as a standard delegate (all touches at once, priority 0) or
// as a targeted one (one by one, its touch priority, swallowing), and with a
// script touch handler as that handler asks. The script handler gets
// ("began" | "moved" | "ended" | "cancelled", x, y) for one touch, where the
// answer true to "began" claims the touch, or (name, {x1, y1, id1, x2, ...})
// for all touches at once; points in GL coordinates.
//
// A layer with the keypad enabled hears the back and menu keys while it
// runs; its script keypad handler gets "backClicked" or "menuClicked". A
// layer with the accelerometer enabled is the accelerometer's delegate while
// it runs; its script handler gets (x, y, z, timestamp).
#pragma once

#include <climits>
#include <vector>

#include "engine/CCAccelerometer.h"
#include "engine/CCKeypadDelegate.h"
#include "engine/CCNode.h"
#include "engine/CCProtocols.h"
#include "engine/CCTouchDelegateProtocol.h"

namespace cocos2d {

class CCTouchScriptHandlerEntry;
class CCScriptHandlerEntry;

enum ccTouchesMode {
    kCCTouchesAllAtOnce,
    kCCTouchesOneByOne,
};

class CCLayer : public CCNode, public CCTouchDelegate, public CCAccelerometerDelegate, public CCKeypadDelegate {
public:
    CCLayer();
    ~CCLayer() override;
    bool init() override;
    CREATE_FUNC(CCLayer)

    void onEnter() override;
    void onExit() override;

    // ---- touch ----
    // Registers the layer with the touch dispatcher as its mode (or its
    // script handler) asks.
    virtual void registerWithTouchDispatcher();
    // While running, enabling registers and disabling unregisters.
    virtual bool isTouchEnabled() { return m_bTouchEnabled; }
    virtual void setTouchEnabled(bool value);
    // A new mode or priority registers the layer again (when enabled).
    virtual void setTouchMode(ccTouchesMode mode);
    virtual int getTouchMode() { return m_eTouchMode; }
    virtual void setTouchPriority(int priority);
    virtual int getTouchPriority() { return m_nTouchPriority; }

    // Replaces (and releases) the script touch handler. Takes effect at the
    // next registration (setTouchEnabled or entering).
    virtual void registerScriptTouchHandler(int nHandler, bool bIsMultiTouches = false, int nPriority = INT_MIN,
                                            bool bSwallowsTouches = false);
    virtual void unregisterScriptTouchHandler();
    CCTouchScriptHandlerEntry* getScriptTouchHandlerEntry() { return m_pScriptTouchHandlerEntry; }

    // Without a script handler a layer claims nothing; subclasses override.
    bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchesBegan(CCSet* pTouches, CCEvent* pEvent) override;
    void ccTouchesMoved(CCSet* pTouches, CCEvent* pEvent) override;
    void ccTouchesEnded(CCSet* pTouches, CCEvent* pEvent) override;
    void ccTouchesCancelled(CCSet* pTouches, CCEvent* pEvent) override;

    // ---- keypad ----
    // While running, enabling adds the layer to the keypad dispatcher.
    virtual bool isKeypadEnabled() { return m_bKeypadEnabled; }
    virtual void setKeypadEnabled(bool value);
    // Replaces (and releases) the script keypad handler.
    void registerScriptKeypadHandler(int nHandler);
    void unregisterScriptKeypadHandler();
    CCScriptHandlerEntry* getScriptKeypadHandlerEntry() { return m_pScriptKeypadHandlerEntry; }
    void keyBackClicked() override;
    void keyMenuClicked() override;

    // ---- accelerometer ----
    // While running, enabling makes the layer the accelerometer's delegate.
    virtual bool isAccelerometerEnabled() { return m_bAccelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool value);
    // Passed to the accelerometer while the layer is its delegate.
    virtual void setAccelerometerInterval(double interval);
    void registerScriptAccelerateHandler(int nHandler);
    void unregisterScriptAccelerateHandler();
    CCScriptHandlerEntry* getScriptAccelerateHandlerEntry() { return m_pScriptAccelerateHandlerEntry; }
    void didAccelerate(CCAcceleration* pAccelerationValue) override;

protected:
    // The script handler's answer (0 without a handler or script engine).
    int excuteScriptTouchHandler(int nEventType, CCTouch* pTouch);
    int excuteScriptTouchHandler(int nEventType, CCSet* pTouches);
    void executeScriptKeypadHandler(int nEventType);

    bool m_bTouchEnabled = false;
    bool m_bKeypadEnabled = false;
    bool m_bAccelerometerEnabled = false;
    CCScriptHandlerEntry* m_pScriptKeypadHandlerEntry = nullptr;
    CCScriptHandlerEntry* m_pScriptAccelerateHandlerEntry = nullptr;
    CCTouchScriptHandlerEntry* m_pScriptTouchHandlerEntry = nullptr;
    ccTouchesMode m_eTouchMode = kCCTouchesAllAtOnce;
    int m_nTouchPriority = 0;
};

// A layer with colour and opacity (see CCNodeRGBA).
class CCLayerRGBA : public CCLayer, public CCRGBAProtocol {
public:
    CCLayerRGBA();
    ~CCLayerRGBA() override;
    bool init() override;
    CREATE_FUNC(CCLayerRGBA)

    GLubyte getOpacity() override { return _realOpacity; }
    GLubyte getDisplayedOpacity() override { return _displayedOpacity; }
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    bool isCascadeOpacityEnabled() override { return _cascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) override {
        _cascadeOpacityEnabled = cascadeOpacityEnabled;
    }
    const ccColor3B& getColor() override { return _realColor; }
    const ccColor3B& getDisplayedColor() override { return _displayedColor; }
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeColorEnabled() override { return _cascadeColorEnabled; }
    void setCascadeColorEnabled(bool cascadeColorEnabled) override { _cascadeColorEnabled = cascadeColorEnabled; }
    void setOpacityModifyRGB(bool bValue) override { CC_UNUSED_PARAM(bValue); }
    bool isOpacityModifyRGB() override { return false; }

protected:
    GLubyte _displayedOpacity = 255;
    GLubyte _realOpacity = 255;
    ccColor3B _displayedColor{255, 255, 255};
    ccColor3B _realColor{255, 255, 255};
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;
};

// A rectangle of one colour filling the content size, blended with
// GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA unless told otherwise.
class CCLayerColor : public CCLayerRGBA, public CCBlendProtocol {
public:
    CCLayerColor();
    ~CCLayerColor() override;

    CREATE_FUNC(CCLayerColor)
    // The window's size unless given.
    static CCLayerColor* create(const ccColor4B& color);
    static CCLayerColor* create(const ccColor4B& color, GLfloat width, GLfloat height);
    bool init() override;
    virtual bool initWithColor(const ccColor4B& color);
    virtual bool initWithColor(const ccColor4B& color, GLfloat width, GLfloat height);

    void draw() override;
    void setContentSize(const CCSize& size) override;
    void changeWidth(GLfloat w);
    void changeHeight(GLfloat h);
    void changeWidthAndHeight(GLfloat w, GLfloat h);

    void setColor(const ccColor3B& color) override;
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;

    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }

protected:
    virtual void updateColor();

    ccBlendFunc m_tBlendFunc;
    ccVertex2F m_pSquareVertices[4];
    ccColor4F m_pSquareColors[4];
};

// A gradient from a start colour and opacity to an end colour and opacity
// along a vector (default (0, -1): start at the top). With compressed
// interpolation (the default) a diagonal vector still reaches the pure
// colours at the corners.
class CCLayerGradient : public CCLayerColor {
public:
    CREATE_FUNC(CCLayerGradient)
    static CCLayerGradient* create(const ccColor4B& start, const ccColor4B& end);
    static CCLayerGradient* create(const ccColor4B& start, const ccColor4B& end, const CCPoint& v);
    bool init() override;
    using CCLayerColor::initWithColor;
    virtual bool initWithColor(const ccColor4B& start, const ccColor4B& end);
    virtual bool initWithColor(const ccColor4B& start, const ccColor4B& end, const CCPoint& v);

    const ccColor3B& getStartColor() { return _realColor; }
    void setStartColor(const ccColor3B& color) { setColor(color); }
    const ccColor3B& getEndColor() { return m_endColor; }
    void setEndColor(const ccColor3B& color);
    GLubyte getStartOpacity() { return m_cStartOpacity; }
    void setStartOpacity(GLubyte o);
    GLubyte getEndOpacity() { return m_cEndOpacity; }
    void setEndOpacity(GLubyte o);
    const CCPoint& getVector() { return m_AlongVector; }
    void setVector(const CCPoint& var);
    bool isCompressedInterpolation() { return m_bCompressedInterpolation; }
    void setCompressedInterpolation(bool bCompressedInterpolation);

protected:
    void updateColor() override;

    ccColor3B m_endColor{0, 0, 0};
    GLubyte m_cStartOpacity = 255;
    GLubyte m_cEndOpacity = 255;
    CCPoint m_AlongVector{0, -1};
    bool m_bCompressedInterpolation = true;
};

// Shows one of its layers at a time, by index. Layers keep their index for
// the multiplex's life; a layer released by switchToAndReleaseMe leaves its
// index empty.
class CCLayerMultiplex : public CCLayer {
public:
    CCLayerMultiplex() = default;
    ~CCLayerMultiplex() override;
    CREATE_FUNC(CCLayerMultiplex)
    // Elements that are not layers are passed over (with a console line).
    static CCLayerMultiplex* createWithArray(CCArray* arrayOfLayers);
    static CCLayerMultiplex* createWithLayer(CCLayer* layer);
    bool initWithArray(CCArray* arrayOfLayers);

    // Appended; the first layer of a multiplex becomes its child.
    void addLayer(CCLayer* layer);
    // Shows layer n in place of the one shown (removed with cleanup).
    // Refused for an index out of range or emptied; switching to the layer
    // shown changes nothing.
    void switchTo(unsigned int n);
    // As switchTo, and the layer shown until now is released: its index
    // stays empty.
    void switchToAndReleaseMe(unsigned int n);

    unsigned int getEnabledLayer() const { return m_nEnabledLayer; }
    unsigned int getLayerCount() const { return static_cast<unsigned int>(m_layers.size()); }

private:
    bool canSwitchTo(unsigned int n, const char* what) const;

    unsigned int m_nEnabledLayer = 0;
    std::vector<CCLayer*> m_layers;  // retained; null where released
};

}  // namespace cocos2d
