// A bone of an armature: a node among the armature's children (its z order
// decides the drawing order), a place in the bone tree, its displays, and the
// tween that poses it.
//
// Its pose in the armature's space (getWorldInfo) is worked out at every
// armature update: the bind pose plus the tween's offsets (exports from
// version 0.3 key offsets from the bind pose; older ones key the pose itself),
// plus the bone node's own position, rotation and scale; then the parent's:
// the position goes through the parent's matrix and the parent's skews add,
// while the parent's scale does not pass to the child's display.
#pragma once

#include <string>

#include "engine/CCAffineTransform.h"
#include "engine/CCNode.h"
#include "engine/CCProtocols.h"
#include "engine/studio/CCDatas.h"

namespace cocos2d {
namespace extension {

class CCArmature;
class CCDisplayManager;
class CCTween;

class CCBone : public CCNodeRGBA {
public:
    static CCBone* create();
    static CCBone* create(const char* name);

    CCBone();
    ~CCBone() override;
    bool init() override;
    virtual bool init(const char* name);

    // The bone data (retained) and its displays; the first display shows.
    void setBoneData(CCBoneData* boneData);
    CCBoneData* getBoneData() { return m_pBoneData; }

    // The armature the bone belongs to (not retained: it owns the bone).
    virtual void setArmature(CCArmature* armature);
    CCArmature* getArmature() { return m_pArmature; }

    // ---- bone tree ----
    // Retains the child; a child with another parent bone moves.
    void addChildBone(CCBone* child);
    // Detaches the child; with recursion its whole subtree comes apart too.
    void removeChildBone(CCBone* bone, bool recursion);
    CCBone* getParentBone() { return m_pParentBone; }
    void setParentBone(CCBone* parent) { m_pParentBone = parent; }
    CCArray* getChildBones() { return &m_childBones; }

    // ---- pose ----
    // The pose in the armature's space (from the parent bone's, so the
    // armature updates parents first) and the display's quad.
    void update(float delta) override;
    // The tween's offsets (or pose, for old exports).
    CCFrameData* getTweenData() { return m_pTweenData; }
    // The pose in the armature's space as of the last update.
    CCBaseData* getWorldInfo() { return &m_worldInfo; }
    CCAffineTransform getNodeToArmatureTransform() const { return m_tWorldTransform; }
    CCAffineTransform nodeToWorldTransform() override;
    // The z order of the bind pose plus the tween's.
    void updateZOrder();
    CCTween* getTween() { return m_pTween; }

    // ---- displays ----
    CCDisplayManager* getDisplayManager() { return m_pDisplayManager; }
    void addDisplay(CCDisplayData* displayData, int index);
    bool addDisplay(CCNode* display, int index);
    void removeDisplay(int index);
    void changeDisplayWithIndex(int index, bool force);
    void changeDisplayWithName(const char* name, bool force);
    CCNode* getDisplayRenderNode();
    int getDisplayRenderNodeType();
    // The armature the bone shows, when its display is one; null otherwise.
    CCArmature* getChildArmature();

    // ---- colour and blending ----
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    void setColor(const ccColor3B& color) override;
    void setOpacity(GLubyte opacity) override;
    // The display's colour and opacity: the bone's shown ones times the
    // tween's.
    void updateColor();
    void setBlendFunc(const ccBlendFunc& blendFunc) { m_sBlendFunc = blendFunc; }
    const ccBlendFunc& getBlendFunc() const { return m_sBlendFunc; }

    // When true, the movements leave the bone alone (a bone a movement does
    // not name is otherwise hidden).
    void setIgnoreMovementBoneData(bool ignore) { m_bIgnoreMovementBoneData = ignore; }
    bool getIgnoreMovementBoneData() const { return m_bIgnoreMovementBoneData; }

    const std::string& getName() const { return m_strName; }
    void setName(const std::string& name) { m_strName = name; }

private:
    CCBoneData* m_pBoneData = nullptr;  // retained
    CCArmature* m_pArmature = nullptr;
    CCBone* m_pParentBone = nullptr;
    CCArray m_childBones;
    CCTween* m_pTween = nullptr;                    // retained
    CCFrameData* m_pTweenData = nullptr;            // retained
    CCDisplayManager* m_pDisplayManager = nullptr;  // retained
    CCBaseData m_worldInfo;
    CCAffineTransform m_tWorldTransform = CCAffineTransformIdentity;
    ccBlendFunc m_sBlendFunc;
    bool m_bIgnoreMovementBoneData = false;
    // The colour and opacity last given to the display.
    ccColor3B m_lastColor{255, 255, 255};
    GLubyte m_lastOpacity = 255;
    std::string m_strName;
};

}  // namespace extension
}  // namespace cocos2d
