// A skeletal armature from the animation editor's export: its bones (children
// of the node, drawn by z order), their sprite displays and its animation.
//
// The armature's origin is the armature space's origin (anchor point (0, 0),
// no content size); scale, rotate and move it like any node. While it runs in
// a scene the scheduler updates it every frame: the animation's clock, then
// the bones' poses. visit() does not visit the bones: draw() draws their
// displays itself, in armature space, batching quads of one texture and blend
// function. A bone may show another armature or a particle system instead of a
// sprite: it moves with the bone, its clock runs with this armature's, and it
// draws in the bone's place in the z order.
#pragma once

#include <string>
#include <vector>

#include "engine/CCDictionary.h"
#include "engine/CCNode.h"
#include "engine/CCProtocols.h"
#include "engine/studio/CCDatas.h"

namespace cocos2d {
namespace extension {

class CCArmatureAnimation;
class CCBatchNode;
class CCBone;
class QuadBatch;

class CCArmature : public CCNodeRGBA, public CCBlendProtocol {
public:
    // An armature without bones.
    static CCArmature* create();
    // The armature of that name in the data manager; null, with one console
    // line, when there is none.
    static CCArmature* create(const char* name);

    CCArmature();
    ~CCArmature() override;
    bool init() override;
    virtual bool init(const char* name);

    // ---- bones ----
    // Adds the bone under the parent bone of that name (or at the top for an
    // empty or unknown name). A bone of a name already used is refused.
    virtual void addBone(CCBone* bone, const char* parentName);
    // Null when there is none.
    CCBone* getBone(const char* name) const;
    // Moves the bone under another parent bone (or to the top).
    void changeBoneParent(CCBone* bone, const char* parentName);
    // Removes the bone; with recursion its child bones too, otherwise they
    // move to the top.
    virtual void removeBone(CCBone* bone, bool recursion);
    CCDictionary* getBoneDic() { return &m_boneDic; }

    // ---- running ----
    void onEnter() override;
    void onExit() override;
    // Stops the animation too.
    void cleanup() override;
    // The animation, then the bones' poses.
    void update(float dt) override;
    // Visible: the node's transform steps around sortAllChildren() and draw().
    void visit() override;
    // Nothing when the draw guard says no; otherwise the bones' displays.
    void draw() override;
    // The bones' poses from their tween data, without moving the clock.
    void updateBones();
    // The box around the displays shown, in the parent's space.
    CCRect getBoundingBox();

    // ---- nesting ----
    // The bone this armature is a display of (not retained; it owns the
    // armature), or null. A nested armature stands in that bone's space and
    // is updated and drawn by the armature of the bone.
    void setParentBone(CCBone* parentBone) { m_pParentBone = parentBone; }
    CCBone* getParentBone() const { return m_pParentBone; }
    // Through the parent bone when the armature is a bone's display.
    CCAffineTransform nodeToWorldTransform() override;

    // The batch node that draws this armature (its parent), or null.
    CCBatchNode* getBatchNode() const;

    CCArmatureAnimation* getAnimation() { return m_pAnimation; }
    CCArmatureData* getArmatureData() { return m_pArmatureData; }
    const std::string& getName() const { return m_strName; }

    void setBlendFunc(ccBlendFunc blendFunc) override { m_sBlendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_sBlendFunc; }

private:
    friend class CCBatchNode;

    CCBone* createBone(CCBoneData* boneData);
    // Adds the displays' quads to the batch, in armature space or, with
    // toParent, in the parent's; nested displays end the batch's run and are
    // drawn in their bone's space.
    void drawBones(QuadBatch& batch, CCGLProgram* program, const CCAffineTransform* toParent);
    // What visit() does, with the quads going to the parent batch node's batch.
    void drawInBatch(QuadBatch& batch, CCGLProgram* program);
    void drawNested(CCBone* bone, CCNode* display, const CCAffineTransform* toParent);

    CCArmatureData* m_pArmatureData = nullptr;    // retained
    CCArmatureAnimation* m_pAnimation = nullptr;  // retained
    CCDictionary m_boneDic;
    CCArray m_topBoneList;
    std::string m_strName;
    CCBone* m_pParentBone = nullptr;
    ccBlendFunc m_sBlendFunc;
    // The walk of updateBones, kept to spare allocations.
    std::vector<CCBone*> m_walk;
};

}  // namespace extension
}  // namespace cocos2d
