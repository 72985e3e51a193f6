// Points, sizes and rectangles in points (floats, y upward).
#pragma once

#include <cmath>

namespace cocos2d {

class CCSize;

class CCPoint {
public:
    float x = 0;
    float y = 0;

    CCPoint() = default;
    CCPoint(float x_, float y_) : x(x_), y(y_) {}
    explicit CCPoint(const CCSize& size);

    void setPoint(float x_, float y_) {
        x = x_;
        y = y_;
    }
    bool equals(const CCPoint& target) const { return x == target.x && y == target.y; }
    bool fuzzyEquals(const CCPoint& target, float variance) const {
        return x - variance <= target.x && target.x <= x + variance && y - variance <= target.y &&
               target.y <= y + variance;
    }
    float getLength() const { return std::sqrt(x * x + y * y); }
    float getLengthSq() const { return x * x + y * y; }
    float getDistance(const CCPoint& other) const { return (*this - other).getLength(); }
    float getDistanceSq(const CCPoint& other) const { return (*this - other).getLengthSq(); }
    float getAngle() const { return std::atan2(y, x); }
    float dot(const CCPoint& other) const { return x * other.x + y * other.y; }
    float cross(const CCPoint& other) const { return x * other.y - y * other.x; }
    CCPoint getPerp() const { return CCPoint(-y, x); }
    // The unit vector; (1, 0) for the zero vector.
    CCPoint normalize() const {
        const float length = getLength();
        return length == 0 ? CCPoint(1, 0) : *this / length;
    }

    CCPoint operator+(const CCPoint& r) const { return CCPoint(x + r.x, y + r.y); }
    CCPoint operator-(const CCPoint& r) const { return CCPoint(x - r.x, y - r.y); }
    CCPoint operator-() const { return CCPoint(-x, -y); }
    CCPoint operator*(float a) const { return CCPoint(x * a, y * a); }
    // Division by zero leaves the point unchanged.
    CCPoint operator/(float a) const { return a == 0 ? *this : CCPoint(x / a, y / a); }
    bool operator==(const CCPoint& r) const { return equals(r); }
    bool operator!=(const CCPoint& r) const { return !equals(r); }
};

class CCSize {
public:
    float width = 0;
    float height = 0;

    CCSize() = default;
    CCSize(float w, float h) : width(w), height(h) {}
    explicit CCSize(const CCPoint& point) : width(point.x), height(point.y) {}

    void setSize(float w, float h) {
        width = w;
        height = h;
    }
    bool equals(const CCSize& target) const { return width == target.width && height == target.height; }

    CCSize operator+(const CCSize& r) const { return CCSize(width + r.width, height + r.height); }
    CCSize operator-(const CCSize& r) const { return CCSize(width - r.width, height - r.height); }
    CCSize operator*(float a) const { return CCSize(width * a, height * a); }
    CCSize operator/(float a) const { return a == 0 ? *this : CCSize(width / a, height / a); }
    bool operator==(const CCSize& r) const { return equals(r); }
    bool operator!=(const CCSize& r) const { return !equals(r); }
};

inline CCPoint::CCPoint(const CCSize& size) : x(size.width), y(size.height) {}

class CCRect {
public:
    CCPoint origin;
    CCSize size;

    CCRect() = default;
    CCRect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    void setRect(float x, float y, float w, float h) {
        origin.setPoint(x, y);
        size.setSize(w, h);
    }
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.0f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.0f; }
    float getMaxY() const { return origin.y + size.height; }
    bool equals(const CCRect& r) const { return origin.equals(r.origin) && size.equals(r.size); }
    bool containsPoint(const CCPoint& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    bool intersectsRect(const CCRect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    bool operator==(const CCRect& r) const { return equals(r); }
};

#define CCPointMake(x, y) ::cocos2d::CCPoint((float)(x), (float)(y))
#define CCSizeMake(w, h) ::cocos2d::CCSize((float)(w), (float)(h))
#define CCRectMake(x, y, w, h) ::cocos2d::CCRect((float)(x), (float)(y), (float)(w), (float)(h))
#define ccp(x, y) ::cocos2d::CCPoint((float)(x), (float)(y))

extern const CCPoint CCPointZero;
extern const CCSize CCSizeZero;
extern const CCRect CCRectZero;

inline CCPoint ccpAdd(const CCPoint& a, const CCPoint& b) { return a + b; }
inline CCPoint ccpSub(const CCPoint& a, const CCPoint& b) { return a - b; }
inline CCPoint ccpMult(const CCPoint& a, float s) { return a * s; }
inline CCPoint ccpNeg(const CCPoint& a) { return -a; }
inline CCPoint ccpMidpoint(const CCPoint& a, const CCPoint& b) { return (a + b) * 0.5f; }
inline float ccpDot(const CCPoint& a, const CCPoint& b) { return a.dot(b); }
inline float ccpCross(const CCPoint& a, const CCPoint& b) { return a.cross(b); }
inline float ccpLength(const CCPoint& a) { return a.getLength(); }
inline float ccpLengthSQ(const CCPoint& a) { return a.getLengthSq(); }
inline float ccpDistance(const CCPoint& a, const CCPoint& b) { return a.getDistance(b); }
inline CCPoint ccpNormalize(const CCPoint& a) { return a.normalize(); }

}  // namespace cocos2d
