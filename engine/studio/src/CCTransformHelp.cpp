#include "engine/studio/CCTransformHelp.h"

namespace cocos2d {
namespace extension {
namespace {

StudioAffineTransform matrixOf(const CCBaseData& node) {
    StudioAffineTransform m;
    CCTransformHelp::nodeToMatrix(node, m);
    return m;
}

// first · second: second applied first.
StudioAffineTransform multiply(const StudioAffineTransform& p, const StudioAffineTransform& q) {
    StudioAffineTransform m;
    m.a = p.a * q.a + p.c * q.b;
    m.b = p.b * q.a + p.d * q.b;
    m.c = p.a * q.c + p.c * q.d;
    m.d = p.b * q.c + p.d * q.d;
    m.tx = p.a * q.tx + p.c * q.ty + p.tx;
    m.ty = p.b * q.tx + p.d * q.ty + p.ty;
    return m;
}

// False for a matrix without an inverse.
bool invert(const StudioAffineTransform& m, StudioAffineTransform* out) {
    const float det = m.a * m.d - m.b * m.c;
    if (det == 0 || !std::isfinite(det)) {
        return false;
    }
    const float k = 1 / det;
    out->a = k * m.d;
    out->b = -k * m.b;
    out->c = -k * m.c;
    out->d = k * m.a;
    out->tx = k * (m.c * m.ty - m.d * m.tx);
    out->ty = k * (m.b * m.tx - m.a * m.ty);
    return true;
}

}  // namespace

void CCTransformHelp::transformFromParent(CCBaseData& node, const CCBaseData& parentNode) {
    StudioAffineTransform parentInverse;
    if (!invert(matrixOf(parentNode), &parentInverse)) {
        return;
    }
    matrixToNode(multiply(parentInverse, matrixOf(node)), node);
}

void CCTransformHelp::transformToParent(CCBaseData& node, const CCBaseData& parentNode) {
    matrixToNode(multiply(matrixOf(parentNode), matrixOf(node)), node);
}

void CCTransformHelp::nodeConcat(CCBaseData& target, const CCBaseData& source) {
    target.x += source.x;
    target.y += source.y;
    target.skewX += source.skewX;
    target.skewY += source.skewY;
    target.scaleX += source.scaleX;
    target.scaleY += source.scaleY;
}

void CCTransformHelp::nodeSub(CCBaseData& target, const CCBaseData& source) {
    target.x -= source.x;
    target.y -= source.y;
    target.skewX -= source.skewX;
    target.skewY -= source.skewY;
    target.scaleX -= source.scaleX;
    target.scaleY -= source.scaleY;
}

}  // namespace extension
}  // namespace cocos2d
