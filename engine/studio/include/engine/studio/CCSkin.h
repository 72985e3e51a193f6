// A sprite display of a bone: a sprite frame placed on the bone by the
// display's skin data (position, skew, scale) and turning about the texture
// piece's pivot. The armature draws it itself, as a quad in the armature's
// space, so a skin is never a child in the scene graph.
#pragma once

#include <string>

#include "engine/CCAffineTransform.h"
#include "engine/CCSprite.h"
#include "engine/studio/CCDatas.h"

namespace cocos2d {
namespace extension {

class CCBone;

class CCSkin : public CCSprite {
public:
    // An empty skin (it draws nothing).
    CREATE_FUNC(CCSkin)
    // Null, with a console line, when the frame is unknown.
    static CCSkin* createWithSpriteFrameName(const char* pszSpriteFrameName);

    CCSkin();
    ~CCSkin() override = default;

    bool initWithSpriteFrameName(const char* pszSpriteFrameName) override;

    // The placement on the bone.
    void setSkinData(const CCBaseData& data);
    const CCBaseData& getSkinData() const { return m_sSkinData; }

    // The bone that shows it (not retained: the bone owns its displays).
    void setBone(CCBone* bone) { m_pBone = bone; }
    CCBone* getBone() { return m_pBone; }
    const std::string& getDisplayName() const { return m_strDisplayName; }

    // The skin's quad in the armature's space from the bone's transform.
    void updateArmatureTransform();
    const ccV3F_C4B_T2F_Quad& getArmatureQuad() const { return m_sArmatureQuad; }
    // The skin in the armature's space: the bone's, then the skin data's.
    CCAffineTransform nodeToArmatureTransform();
    CCAffineTransform nodeToWorldTransform() override;

private:
    // The skin data's transform about the anchor point, kept while neither
    // changes.
    const CCAffineTransform& skinTransform();

    CCBaseData m_sSkinData;
    CCAffineTransform m_sSkinTransform;
    CCPoint m_skinTransformAnchor;
    bool m_bSkinTransformValid = false;
    ccV3F_C4B_T2F_Quad m_sArmatureQuad;
    CCBone* m_pBone = nullptr;
    std::string m_strDisplayName;
};

}  // namespace extension
}  // namespace cocos2d
