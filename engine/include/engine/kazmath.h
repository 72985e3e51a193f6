// 3-vectors and 4x4 matrices (column-major, as GL takes them) in the style
// of the kazmath library the engine's drawing is written against.
#pragma once

struct kmVec3 {
    float x, y, z;
};

// mat[column * 4 + row]; mat[12..14] hold the translation.
struct kmMat4 {
    float mat[16];
};

kmVec3* kmVec3Fill(kmVec3* pOut, float x, float y, float z);
float kmVec3Length(const kmVec3* pIn);
// The zero vector stays zero.
kmVec3* kmVec3Normalize(kmVec3* pOut, const kmVec3* pIn);
kmVec3* kmVec3Cross(kmVec3* pOut, const kmVec3* pV1, const kmVec3* pV2);
float kmVec3Dot(const kmVec3* pV1, const kmVec3* pV2);
kmVec3* kmVec3Subtract(kmVec3* pOut, const kmVec3* pV1, const kmVec3* pV2);
// The point (w = 1) through the matrix, without the perspective divide.
kmVec3* kmVec3Transform(kmVec3* pOut, const kmVec3* pV, const kmMat4* pM);
// The point (w = 1) through the matrix, divided by the resulting w.
kmVec3* kmVec3TransformCoord(kmVec3* pOut, const kmVec3* pV, const kmMat4* pM);

kmMat4* kmMat4Fill(kmMat4* pOut, const float* pMat);
kmMat4* kmMat4Identity(kmMat4* pOut);
bool kmMat4IsIdentity(const kmMat4* pIn);
bool kmMat4AreEqual(const kmMat4* pM1, const kmMat4* pM2);
kmMat4* kmMat4Assign(kmMat4* pOut, const kmMat4* pIn);
// pOut = pM1 * pM2 (pM2 applies first); pOut may alias either input.
kmMat4* kmMat4Multiply(kmMat4* pOut, const kmMat4* pM1, const kmMat4* pM2);
// Null (pOut unchanged) for a singular matrix.
kmMat4* kmMat4Inverse(kmMat4* pOut, const kmMat4* pM);
kmMat4* kmMat4Transpose(kmMat4* pOut, const kmMat4* pIn);
kmMat4* kmMat4Translation(kmMat4* pOut, float x, float y, float z);
kmMat4* kmMat4Scaling(kmMat4* pOut, float x, float y, float z);
kmMat4* kmMat4RotationX(kmMat4* pOut, float radians);
kmMat4* kmMat4RotationY(kmMat4* pOut, float radians);
kmMat4* kmMat4RotationZ(kmMat4* pOut, float radians);
// A rotation about an axis (normalised here); counter-clockwise seen from
// the axis' tip.
kmMat4* kmMat4RotationAxisAngle(kmMat4* pOut, const kmVec3* axis, float radians);
kmMat4* kmMat4OrthographicProjection(kmMat4* pOut, float left, float right, float bottom, float top, float nearVal,
                                     float farVal);
// fovY in degrees.
kmMat4* kmMat4PerspectiveProjection(kmMat4* pOut, float fovY, float aspect, float zNear, float zFar);
// The view from the eye toward the centre with the given up direction.
kmMat4* kmMat4LookAt(kmMat4* pOut, const kmVec3* pEye, const kmVec3* pCenter, const kmVec3* pUp);
