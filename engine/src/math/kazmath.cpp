#include "engine/kazmath.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {

constexpr float kPi = 3.14159265358979323846f;

inline float& at(kmMat4* m, int row, int col) { return m->mat[col * 4 + row]; }
inline float at(const kmMat4* m, int row, int col) { return m->mat[col * 4 + row]; }

}  // namespace

kmVec3* kmVec3Fill(kmVec3* pOut, float x, float y, float z) {
    pOut->x = x;
    pOut->y = y;
    pOut->z = z;
    return pOut;
}

float kmVec3Length(const kmVec3* pIn) { return std::sqrt(pIn->x * pIn->x + pIn->y * pIn->y + pIn->z * pIn->z); }

kmVec3* kmVec3Normalize(kmVec3* pOut, const kmVec3* pIn) {
    const float length = kmVec3Length(pIn);
    if (length == 0) {
        return kmVec3Fill(pOut, 0, 0, 0);
    }
    return kmVec3Fill(pOut, pIn->x / length, pIn->y / length, pIn->z / length);
}

kmVec3* kmVec3Cross(kmVec3* pOut, const kmVec3* pV1, const kmVec3* pV2) {
    const kmVec3 a = *pV1;
    const kmVec3 b = *pV2;
    return kmVec3Fill(pOut, a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float kmVec3Dot(const kmVec3* pV1, const kmVec3* pV2) { return pV1->x * pV2->x + pV1->y * pV2->y + pV1->z * pV2->z; }

kmVec3* kmVec3Subtract(kmVec3* pOut, const kmVec3* pV1, const kmVec3* pV2) {
    return kmVec3Fill(pOut, pV1->x - pV2->x, pV1->y - pV2->y, pV1->z - pV2->z);
}

kmVec3* kmVec3Transform(kmVec3* pOut, const kmVec3* pV, const kmMat4* pM) {
    const kmVec3 v = *pV;
    return kmVec3Fill(pOut, at(pM, 0, 0) * v.x + at(pM, 0, 1) * v.y + at(pM, 0, 2) * v.z + at(pM, 0, 3),
                      at(pM, 1, 0) * v.x + at(pM, 1, 1) * v.y + at(pM, 1, 2) * v.z + at(pM, 1, 3),
                      at(pM, 2, 0) * v.x + at(pM, 2, 1) * v.y + at(pM, 2, 2) * v.z + at(pM, 2, 3));
}

kmVec3* kmVec3TransformCoord(kmVec3* pOut, const kmVec3* pV, const kmMat4* pM) {
    const kmVec3 v = *pV;
    const float w = at(pM, 3, 0) * v.x + at(pM, 3, 1) * v.y + at(pM, 3, 2) * v.z + at(pM, 3, 3);
    kmVec3Transform(pOut, &v, pM);
    if (w != 0) {
        pOut->x /= w;
        pOut->y /= w;
        pOut->z /= w;
    }
    return pOut;
}

kmMat4* kmMat4Fill(kmMat4* pOut, const float* pMat) {
    std::memcpy(pOut->mat, pMat, sizeof pOut->mat);
    return pOut;
}

kmMat4* kmMat4Identity(kmMat4* pOut) {
    std::memset(pOut->mat, 0, sizeof pOut->mat);
    pOut->mat[0] = pOut->mat[5] = pOut->mat[10] = pOut->mat[15] = 1.0f;
    return pOut;
}

bool kmMat4IsIdentity(const kmMat4* pIn) {
    kmMat4 identity;
    kmMat4Identity(&identity);
    return std::memcmp(pIn->mat, identity.mat, sizeof identity.mat) == 0;
}

bool kmMat4AreEqual(const kmMat4* pM1, const kmMat4* pM2) {
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(pM1->mat[i] - pM2->mat[i]) > 1e-6f) {
            return false;
        }
    }
    return true;
}

kmMat4* kmMat4Assign(kmMat4* pOut, const kmMat4* pIn) {
    if (pOut != pIn) {
        std::memcpy(pOut->mat, pIn->mat, sizeof pOut->mat);
    }
    return pOut;
}

kmMat4* kmMat4Multiply(kmMat4* pOut, const kmMat4* pM1, const kmMat4* pM2) {
    const float* a = pM1->mat;
    const float* b = pM2->mat;
    float r[16];
    for (int col = 0; col < 4; ++col) {
        const float b0 = b[col * 4 + 0];
        const float b1 = b[col * 4 + 1];
        const float b2 = b[col * 4 + 2];
        const float b3 = b[col * 4 + 3];
        for (int row = 0; row < 4; ++row) {
            r[col * 4 + row] = a[row] * b0 + a[4 + row] * b1 + a[8 + row] * b2 + a[12 + row] * b3;
        }
    }
    std::memcpy(pOut->mat, r, sizeof r);
    return pOut;
}

kmMat4* kmMat4Inverse(kmMat4* pOut, const kmMat4* pM) {
    // Gauss-Jordan elimination with partial pivoting, in double precision.
    double a[4][8];
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            a[row][col] = at(pM, row, col);
            a[row][col + 4] = row == col ? 1.0 : 0.0;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row) {
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) {
                pivot = row;
            }
        }
        if (std::fabs(a[pivot][col]) < 1e-12) {
            return nullptr;
        }
        if (pivot != col) {
            for (int k = 0; k < 8; ++k) {
                std::swap(a[pivot][k], a[col][k]);
            }
        }
        const double scale = 1.0 / a[col][col];
        for (int k = 0; k < 8; ++k) {
            a[col][k] *= scale;
        }
        for (int row = 0; row < 4; ++row) {
            if (row != col && a[row][col] != 0) {
                const double f = a[row][col];
                for (int k = 0; k < 8; ++k) {
                    a[row][k] -= f * a[col][k];
                }
            }
        }
    }
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            at(pOut, row, col) = static_cast<float>(a[row][col + 4]);
        }
    }
    return pOut;
}

kmMat4* kmMat4Transpose(kmMat4* pOut, const kmMat4* pIn) {
    kmMat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            at(&r, row, col) = at(pIn, col, row);
        }
    }
    return kmMat4Assign(pOut, &r);
}

kmMat4* kmMat4Translation(kmMat4* pOut, float x, float y, float z) {
    kmMat4Identity(pOut);
    pOut->mat[12] = x;
    pOut->mat[13] = y;
    pOut->mat[14] = z;
    return pOut;
}

kmMat4* kmMat4Scaling(kmMat4* pOut, float x, float y, float z) {
    kmMat4Identity(pOut);
    pOut->mat[0] = x;
    pOut->mat[5] = y;
    pOut->mat[10] = z;
    return pOut;
}

kmMat4* kmMat4RotationX(kmMat4* pOut, float radians) {
    const kmVec3 axis{1, 0, 0};
    return kmMat4RotationAxisAngle(pOut, &axis, radians);
}

kmMat4* kmMat4RotationY(kmMat4* pOut, float radians) {
    const kmVec3 axis{0, 1, 0};
    return kmMat4RotationAxisAngle(pOut, &axis, radians);
}

kmMat4* kmMat4RotationZ(kmMat4* pOut, float radians) {
    const kmVec3 axis{0, 0, 1};
    return kmMat4RotationAxisAngle(pOut, &axis, radians);
}

kmMat4* kmMat4RotationAxisAngle(kmMat4* pOut, const kmVec3* axis, float radians) {
    kmVec3 n;
    kmVec3Normalize(&n, axis);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float t = 1 - c;
    kmMat4Identity(pOut);
    at(pOut, 0, 0) = c + n.x * n.x * t;
    at(pOut, 0, 1) = n.x * n.y * t - n.z * s;
    at(pOut, 0, 2) = n.x * n.z * t + n.y * s;
    at(pOut, 1, 0) = n.y * n.x * t + n.z * s;
    at(pOut, 1, 1) = c + n.y * n.y * t;
    at(pOut, 1, 2) = n.y * n.z * t - n.x * s;
    at(pOut, 2, 0) = n.z * n.x * t - n.y * s;
    at(pOut, 2, 1) = n.z * n.y * t + n.x * s;
    at(pOut, 2, 2) = c + n.z * n.z * t;
    return pOut;
}

kmMat4* kmMat4OrthographicProjection(kmMat4* pOut, float left, float right, float bottom, float top, float nearVal,
                                     float farVal) {
    kmMat4Identity(pOut);
    at(pOut, 0, 0) = 2 / (right - left);
    at(pOut, 1, 1) = 2 / (top - bottom);
    at(pOut, 2, 2) = -2 / (farVal - nearVal);
    at(pOut, 0, 3) = -(right + left) / (right - left);
    at(pOut, 1, 3) = -(top + bottom) / (top - bottom);
    at(pOut, 2, 3) = -(farVal + nearVal) / (farVal - nearVal);
    return pOut;
}

kmMat4* kmMat4PerspectiveProjection(kmMat4* pOut, float fovY, float aspect, float zNear, float zFar) {
    const float r = fovY / 2 * kPi / 180;
    const float deltaZ = zFar - zNear;
    const float s = std::sin(r);
    if (deltaZ == 0 || s == 0 || aspect == 0) {
        return pOut;
    }
    const float cotangent = std::cos(r) / s;
    kmMat4Identity(pOut);
    at(pOut, 0, 0) = cotangent / aspect;
    at(pOut, 1, 1) = cotangent;
    at(pOut, 2, 2) = -(zFar + zNear) / deltaZ;
    at(pOut, 3, 2) = -1;
    at(pOut, 2, 3) = -2 * zNear * zFar / deltaZ;
    at(pOut, 3, 3) = 0;
    return pOut;
}

kmMat4* kmMat4LookAt(kmMat4* pOut, const kmVec3* pEye, const kmVec3* pCenter, const kmVec3* pUp) {
    kmVec3 f;
    kmVec3Subtract(&f, pCenter, pEye);
    kmVec3Normalize(&f, &f);
    kmVec3 up;
    kmVec3Normalize(&up, pUp);
    kmVec3 s;
    kmVec3Cross(&s, &f, &up);
    kmVec3Normalize(&s, &s);
    kmVec3 u;
    kmVec3Cross(&u, &s, &f);

    kmMat4Identity(pOut);
    at(pOut, 0, 0) = s.x;
    at(pOut, 0, 1) = s.y;
    at(pOut, 0, 2) = s.z;
    at(pOut, 1, 0) = u.x;
    at(pOut, 1, 1) = u.y;
    at(pOut, 1, 2) = u.z;
    at(pOut, 2, 0) = -f.x;
    at(pOut, 2, 1) = -f.y;
    at(pOut, 2, 2) = -f.z;
    at(pOut, 0, 3) = -kmVec3Dot(&s, pEye);
    at(pOut, 1, 3) = -kmVec3Dot(&u, pEye);
    at(pOut, 2, 3) = kmVec3Dot(&f, pEye);
    return pOut;
}
