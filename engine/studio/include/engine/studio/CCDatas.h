// The armature data model read from the animation editor's export: armatures
// of bones with their displays, animations of movements with per-bone
// keyframes, and the texture pieces. Plain reference-counted data; the
// runtime (armatures, bones, tweens) reads it and never changes it.
//
// Angles are radians. A node's transform is
//   a = scaleX·cos(skewY), b = scaleX·sin(skewY),
//   c = scaleY·sin(skewX), d = scaleY·cos(skewX), tx = x, ty = y
// (see CCTransformHelp.h), so a plain counter-clockwise rotation by θ is
// skewY = θ, skewX = −θ.
#pragma once

#include <string>
#include <vector>

#include "engine/CCAffineTransform.h"
#include "engine/CCArray.h"
#include "engine/CCDictionary.h"
#include "engine/CCGeometry.h"
#include "engine/CCObject.h"
#include "engine/ccTypes.h"
#include "engine/studio/CCTweenFunction.h"

namespace cocos2d {
namespace extension {

// Export versions that change how the export is read.
// Before 0.3 keyframes carry durations instead of start frames.
constexpr float VERSION_COMBINED = 0.30f;
// Before 1.0 angles lie in (−π, π] and a tween takes the short way round.
constexpr float VERSION_CHANGE_ROTATION_RANGE = 1.0f;
// From 1.1 the colour is an object; before, an array holding one.
constexpr float VERSION_COLOR_READING = 1.1f;

// Position, z order, skew, scale, the extra turns of a tween and the colour of
// a bone, keyframe or display.
class CCBaseData : public CCObject {
public:
    static CCBaseData* create();

    CCBaseData() = default;
    ~CCBaseData() override = default;

    using CCObject::copy;
    virtual void copy(const CCBaseData* node);
    // This becomes to − from, field by field (colour only when either side
    // uses colour, each channel taken within 0 to 255). With limit, the skew differences are brought into
    // [−π, π] (the short way round). A tweenRotate on `to` adds whole
    // clockwise turns.
    virtual void subtract(const CCBaseData* from, const CCBaseData* to, bool limit);
    virtual void setColor(const ccColor4B& color);
    virtual ccColor4B getColor();

    float x = 0;
    float y = 0;
    int zOrder = 0;
    float skewX = 0;
    float skewY = 0;
    float scaleX = 1;
    float scaleY = 1;
    // Whole clockwise turns added on the way to this keyframe.
    float tweenRotate = 0;

    bool isUseColorInfo = false;
    // 0 to 255.
    int a = 255;
    int r = 255;
    int g = 255;
    int b = 255;
};

enum DisplayType { CS_DISPLAY_SPRITE = 0, CS_DISPLAY_ARMATURE, CS_DISPLAY_PARTICLE, CS_DISPLAY_MAX };

// One display of a bone. Particle displays are kept as this class with their
// type and name (the particle's plist, beside the export).
class CCDisplayData : public CCObject {
public:
    static CCDisplayData* create();
    // The texture name of a display: the display name without its extension.
    static std::string changeDisplayToTexture(const char* displayName);

    using CCObject::copy;
    virtual void copy(const CCDisplayData* displayData);

    DisplayType displayType = CS_DISPLAY_MAX;
    std::string displayName;
};

// A sprite display: the sprite frame's name and its placement on the bone.
class CCSpriteDisplayData : public CCDisplayData {
public:
    static CCSpriteDisplayData* create();

    CCSpriteDisplayData() { displayType = CS_DISPLAY_SPRITE; }

    using CCDisplayData::copy;
    void copy(const CCDisplayData* displayData) override;

    CCBaseData skinData;
};

// An armature display: the name of the armature the bone shows.
class CCArmatureDisplayData : public CCDisplayData {
public:
    static CCArmatureDisplayData* create();

    CCArmatureDisplayData() { displayType = CS_DISPLAY_ARMATURE; }
};

// A bone of an armature: its bind pose (the inherited fields), its parent and
// its displays, selected by a keyframe's displayIndex.
class CCBoneData : public CCBaseData {
public:
    static CCBoneData* create();

    virtual bool init() { return true; }
    void addDisplayData(CCDisplayData* displayData);
    // Null outside [0, count).
    CCDisplayData* getDisplayData(int index);

    std::string name;
    // Empty for a bone at the root.
    std::string parentName;
    CCArray displayDataList;
    // The bind pose as a matrix (from the inherited fields).
    CCAffineTransform boneDataTransform = CCAffineTransformIdentity;
};

// An armature: its bones by name, and in the export's order (every parent
// before its children).
class CCArmatureData : public CCObject {
public:
    static CCArmatureData* create();

    virtual bool init() { return true; }
    // Adds to the dictionary and the ordered list; a second bone of the same
    // name replaces the first in both.
    void addBoneData(CCBoneData* boneData);
    CCBoneData* getBoneData(const char* boneName);

    std::string name;
    CCDictionary boneDataDic;
    CCArray boneList;
    float dataVersion = 0.1f;
};

// A keyframe of one bone in one movement.
class CCFrameData : public CCBaseData {
public:
    static CCFrameData* create();

    CCFrameData();

    using CCBaseData::copy;
    void copy(const CCBaseData* node) override;

    // The frame it starts at, within the movement.
    int frameID = 0;
    // Frames until the next keyframe; for the last one, until the end of the
    // movement.
    int duration = 0;
    CCTweenType tweenEasing = Linear;
    // CUSTOM_EASING takes eight values, the elastic curves a period.
    std::vector<float> easingParams;
    // False: hold this keyframe until the next instead of tweening.
    bool isTween = true;
    // The bone's display from this keyframe on; −1 hides the bone.
    int displayIndex = 0;
    ccBlendFunc blendFunc;
    std::string strEvent;
    std::string strMovement;
    std::string strSound;
    std::string strSoundEffect;
};

// The keyframes of one bone in one movement, in time order.
class CCMovementBoneData : public CCObject {
public:
    static CCMovementBoneData* create();

    virtual bool init() { return true; }
    void addFrameData(CCFrameData* frameData);
    // Null outside [0, count).
    CCFrameData* getFrameData(int index);

    // Fraction of the movement the bone waits before it starts.
    float delay = 0;
    float scale = 1;
    // Frames, as the movement's.
    int duration = 0;
    std::string name;
    CCArray frameList;
};

// A movement (one named animation) of an armature.
class CCMovementData : public CCObject {
public:
    static CCMovementData* create();

    void addMovementBoneData(CCMovementBoneData* movBoneData);
    CCMovementBoneData* getMovementBoneData(const char* boneName);

    std::string name;
    // Frames as edited; 0 is a single-frame movement.
    int duration = 0;
    float scale = 1;
    // Frames of the transition from the movement playing before.
    int durationTo = 0;
    // Frames the movement is played over.
    int durationTween = 0;
    bool loop = true;
    CCTweenType tweenEasing = Linear;
    CCDictionary movBoneDataDic;
};

// The movements of an armature, by name and in the export's order.
class CCAnimationData : public CCObject {
public:
    static CCAnimationData* create();

    void addMovement(CCMovementData* movData);
    CCMovementData* getMovement(const char* movementName);
    int getMovementCount();

    std::string name;
    CCDictionary movementDataDic;
    std::vector<std::string> movementNames;
};

class CCContourVertex2 : public CCObject {
public:
    CCContourVertex2(float xx, float yy) : x(xx), y(yy) {}
    float x;
    float y;
};

// A collision outline of a texture piece.
class CCContourData : public CCObject {
public:
    static CCContourData* create();

    virtual bool init() { return true; }
    void addVertex(const CCPoint& vertex);

    CCArray vertexList;
};

// A texture piece: its size and pivot (fractions of the size).
class CCTextureData : public CCObject {
public:
    static CCTextureData* create();

    virtual bool init() { return true; }
    void addContourData(CCContourData* contourData);
    // Null outside [0, count).
    CCContourData* getContourData(int index);

    float height = 0;
    float width = 0;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    std::string name;
    CCArray contourDataList;
};

}  // namespace extension
}  // namespace cocos2d
