// Layers: window-sized nodes placed by their bottom left corner. A plain
// layer, one with colour and opacity, a solid-colour layer and a two-colour
// gradient layer. Touch, accelerometer and keypad input join CCLayer with
// the touch dispatcher.
#pragma once

#include "engine/CCNode.h"
#include "engine/CCProtocols.h"

namespace cocos2d {

class CCLayer : public CCNode {
public:
    CCLayer();
    ~CCLayer() override;
    bool init() override;
    static CCLayer* create();
};

// A layer with colour and opacity (see CCNodeRGBA).
class CCLayerRGBA : public CCLayer, public CCRGBAProtocol {
public:
    CCLayerRGBA();
    ~CCLayerRGBA() override;
    bool init() override;
    static CCLayerRGBA* create();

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

    static CCLayerColor* create();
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
    static CCLayerGradient* create();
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

}  // namespace cocos2d
