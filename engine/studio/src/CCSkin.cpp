#include "engine/studio/CCSkin.h"

#include "engine/CCSpriteFrameCache.h"
#include "engine/studio/CCArmature.h"
#include "engine/studio/CCBone.h"
#include "engine/studio/CCTransformHelp.h"

namespace cocos2d {
namespace extension {
namespace {

ccVertex3F apply(const CCAffineTransform& t, const ccVertex3F& v) {
    return ccVertex3F{t.a * v.x + t.c * v.y + t.tx, t.b * v.x + t.d * v.y + t.ty, v.z};
}

}  // namespace

CCSkin* CCSkin::createWithSpriteFrameName(const char* pszSpriteFrameName) {
    CCSkin* skin = new CCSkin();
    return ccAutoreleased(skin, skin->initWithSpriteFrameName(pszSpriteFrameName));
}

CCSkin::CCSkin() : m_sArmatureQuad() {}

bool CCSkin::initWithSpriteFrameName(const char* pszSpriteFrameName) {
    if (!CCSprite::initWithSpriteFrameName(pszSpriteFrameName)) {
        return false;
    }
    m_strDisplayName = pszSpriteFrameName;
    return true;
}

void CCSkin::setSkinData(const CCBaseData& data) {
    m_sSkinData.copy(&data);
    m_bSkinTransformValid = false;
    updateArmatureTransform();
}

const CCAffineTransform& CCSkin::skinTransform() {
    // The quad turns about the anchor point (the texture piece's pivot).
    const CCPoint& anchor = getAnchorPointInPoints();
    if (!m_bSkinTransformValid || !anchor.equals(m_skinTransformAnchor)) {
        CCTransformHelp::nodeToMatrix(m_sSkinData, m_sSkinTransform);
        m_sSkinTransform = CCAffineTransformTranslate(m_sSkinTransform, -anchor.x, -anchor.y);
        m_skinTransformAnchor = anchor;
        m_bSkinTransformValid = true;
    }
    return m_sSkinTransform;
}

CCAffineTransform CCSkin::nodeToArmatureTransform() {
    const CCAffineTransform& skin = skinTransform();
    return m_pBone ? CCAffineTransformConcat(skin, m_pBone->getNodeToArmatureTransform()) : skin;
}

CCAffineTransform CCSkin::nodeToWorldTransform() {
    CCAffineTransform t = nodeToArmatureTransform();
    if (m_pBone && m_pBone->getArmature()) {
        t = CCAffineTransformConcat(t, m_pBone->getArmature()->nodeToWorldTransform());
    }
    return t;
}

void CCSkin::updateArmatureTransform() {
    const CCAffineTransform t = nodeToArmatureTransform();
    m_sArmatureQuad = m_sQuad;
    m_sArmatureQuad.bl.vertices = apply(t, m_sQuad.bl.vertices);
    m_sArmatureQuad.br.vertices = apply(t, m_sQuad.br.vertices);
    m_sArmatureQuad.tl.vertices = apply(t, m_sQuad.tl.vertices);
    m_sArmatureQuad.tr.vertices = apply(t, m_sQuad.tr.vertices);
}

}  // namespace extension
}  // namespace cocos2d
