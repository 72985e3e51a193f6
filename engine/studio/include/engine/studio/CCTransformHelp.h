// Between a node's fields (position, skew, scale) and its affine matrix, and
// between a node in its parent's space and in the armature's. The matrix may
// be any type with float members a, b, c, d, tx, ty (the engine's
// CCAffineTransform or StudioAffineTransform).
#pragma once

#include <cmath>

#include "engine/studio/CCDatas.h"

namespace cocos2d {
namespace extension {

class CCTransformHelp {
public:
    template <typename Matrix>
    static void nodeToMatrix(const CCBaseData& node, Matrix& matrix) {
        matrix.a = node.scaleX * std::cos(node.skewY);
        matrix.b = node.scaleX * std::sin(node.skewY);
        matrix.c = node.scaleY * std::sin(node.skewX);
        matrix.d = node.scaleY * std::cos(node.skewX);
        matrix.tx = node.x;
        matrix.ty = node.y;
    }

    // Position, skew and scale of the matrix; other fields stay. Scales come
    // out positive (a mirror shows as a half turn of one skew).
    template <typename Matrix>
    static void matrixToNode(const Matrix& matrix, CCBaseData& node) {
        node.skewX = std::atan2(matrix.c, matrix.d);
        node.skewY = std::atan2(matrix.b, matrix.a);
        node.scaleX = std::sqrt(matrix.a * matrix.a + matrix.b * matrix.b);
        node.scaleY = std::sqrt(matrix.c * matrix.c + matrix.d * matrix.d);
        node.x = matrix.tx;
        node.y = matrix.ty;
    }

    // node, given in the armature's space, becomes relative to parentNode
    // (also in the armature's space). A parent with no area leaves it as is.
    static void transformFromParent(CCBaseData& node, const CCBaseData& parentNode);
    // node, given relative to parentNode, becomes in parentNode's space.
    static void transformToParent(CCBaseData& node, const CCBaseData& parentNode);

    // Field-wise target += source and target −= source for position, skew
    // and scale.
    static void nodeConcat(CCBaseData& target, const CCBaseData& source);
    static void nodeSub(CCBaseData& target, const CCBaseData& source);
};

}  // namespace extension
}  // namespace cocos2d
