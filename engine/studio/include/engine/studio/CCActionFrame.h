// Keyframes of the UI editor's animations: each says where an object should
// be (position, scale, rotation, colour or opacity) at a frame, and gives the
// engine action that brings it there from wherever it stands, eased by the
// frame's curve (the layout format's "tweenType", numbered as CCTweenType,
// with "tweenParameter" for the custom and elastic curves).
#pragma once

#include <vector>

#include "engine/CCGeometry.h"
#include "engine/CCObject.h"
#include "engine/ccTypes.h"

namespace cocos2d {

class CCActionInterval;

namespace extension {

enum FrameType {
    kKeyframeMove = 0,
    kKeyframeScale,
    kKeyframeRotate,
    kKeyframeTint,
    kKeyframeFade,
    kKeyframeMax,
};

class ActionFrame : public CCObject {
public:
    ActionFrame() = default;
    ~ActionFrame() override = default;

    void setFrameIndex(int index) { m_frameIndex = index; }
    int getFrameIndex() const { return m_frameIndex; }
    void setFrameTime(float time) { m_fTime = time; }
    float getFrameTime() const { return m_fTime; }
    void setFrameType(int frameType) { m_frameType = frameType; }
    int getFrameType() const { return m_frameType; }
    // A CCTweenType number; unknown numbers ease linearly.
    void setEasingType(int easingType) { m_easingType = easingType; }
    int getEasingType() const { return m_easingType; }
    void setEasingParameter(const std::vector<float>& parameter) { m_Parameter = parameter; }
    const std::vector<float>& getEasingParameter() const { return m_Parameter; }

    // The eased action that brings the object to this frame over duration
    // seconds (autoreleased); null for the base class.
    virtual CCActionInterval* getAction(float duration);

protected:
    // The action bent by the frame's curve (itself when linear).
    CCActionInterval* getEasingAction(CCActionInterval* action);

    int m_frameType = kKeyframeMax;
    int m_frameIndex = 0;
    float m_fTime = 0;
    int m_easingType = 0;
    std::vector<float> m_Parameter;
};

class ActionMoveFrame : public ActionFrame {
public:
    ActionMoveFrame() { m_frameType = kKeyframeMove; }
    void setPosition(CCPoint pos) { m_position = pos; }
    CCPoint getPosition() const { return m_position; }
    CCActionInterval* getAction(float duration) override;

private:
    CCPoint m_position;
};

class ActionScaleFrame : public ActionFrame {
public:
    ActionScaleFrame() { m_frameType = kKeyframeScale; }
    void setScaleX(float scaleX) { m_scaleX = scaleX; }
    float getScaleX() const { return m_scaleX; }
    void setScaleY(float scaleY) { m_scaleY = scaleY; }
    float getScaleY() const { return m_scaleY; }
    CCActionInterval* getAction(float duration) override;

private:
    float m_scaleX = 1;
    float m_scaleY = 1;
};

class ActionRotationFrame : public ActionFrame {
public:
    ActionRotationFrame() { m_frameType = kKeyframeRotate; }
    // Degrees, clockwise.
    void setRotation(float rotation) { m_rotation = rotation; }
    float getRotation() const { return m_rotation; }
    CCActionInterval* getAction(float duration) override;

private:
    float m_rotation = 0;
};

class ActionFadeFrame : public ActionFrame {
public:
    ActionFadeFrame() { m_frameType = kKeyframeFade; }
    // 0 to 255.
    void setOpacity(int opacity) { m_opacity = opacity; }
    int getOpacity() const { return m_opacity; }
    CCActionInterval* getAction(float duration) override;

private:
    int m_opacity = 255;
};

class ActionTintFrame : public ActionFrame {
public:
    ActionTintFrame() { m_frameType = kKeyframeTint; }
    void setColor(ccColor3B color) { m_color = color; }
    ccColor3B getColor() const { return m_color; }
    CCActionInterval* getAction(float duration) override;

private:
    ccColor3B m_color{255, 255, 255};
};

}  // namespace extension
}  // namespace cocos2d
