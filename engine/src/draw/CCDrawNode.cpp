#include "engine/CCDrawNode.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/CCGLProgram.h"
#include "engine/CCShaderCache.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"

namespace cocos2d {

namespace {

GLubyte unitToByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<GLubyte>(std::lround(v * 255.0f));
}

// Straight 0-1 colour to premultiplied bytes.
ccColor4B premultiplied(const ccColor4F& c) {
    const float a = std::isfinite(c.a) ? std::clamp(c.a, 0.0f, 1.0f) : 0.0f;
    auto channel = [a](float v) { return unitToByte(std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) * a : 0.0f); };
    return ccColor4B{channel(c.r), channel(c.g), channel(c.b), unitToByte(a)};
}

ccV2F_C4B_T2F vertex(const CCPoint& p, const ccColor4B& c, float u = 0, float v = 0) {
    return ccV2F_C4B_T2F{vertex2(p.x, p.y), c, tex2(u, v)};
}

bool finite(const CCPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

float cross(const CCPoint& o, const CCPoint& a, const CCPoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float signedArea(const std::vector<CCPoint>& p) {
    double area = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        area += static_cast<double>(p[j].x) * p[i].y - static_cast<double>(p[i].x) * p[j].y;
    }
    return static_cast<float>(area / 2);
}

// Inside or on the edges of the triangle abc of the given winding.
bool inTriangle(const CCPoint& p, const CCPoint& a, const CCPoint& b, const CCPoint& c, float winding) {
    return cross(a, b, p) * winding >= 0 && cross(b, c, p) * winding >= 0 && cross(c, a, p) * winding >= 0;
}

// Ear clipping of a simple polygon: index triples into p. A polygon that
// crosses itself runs out of ears; the rest is then fanned.
std::vector<unsigned int> triangulate(const std::vector<CCPoint>& p, float winding) {
    std::vector<unsigned int> left(p.size());
    for (unsigned int i = 0; i < left.size(); ++i) left[i] = i;
    std::vector<unsigned int> triangles;
    triangles.reserve((p.size() - 2) * 3);
    while (left.size() > 3) {
        const size_t n = left.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            const unsigned int ia = left[(i + n - 1) % n], ib = left[i], ic = left[(i + 1) % n];
            const float turn = cross(p[ia], p[ib], p[ic]) * winding;
            if (turn < 0) continue;  // reflex corner
            bool ear = true;
            if (turn > 0) {
                for (size_t k = 0; k < n && ear; ++k) {
                    const unsigned int ik = left[k];
                    if (ik == ia || ik == ib || ik == ic) continue;
                    if (p[ik].equals(p[ia]) || p[ik].equals(p[ib]) || p[ik].equals(p[ic])) continue;
                    ear = !inTriangle(p[ik], p[ia], p[ib], p[ic], winding);
                }
                if (ear) triangles.insert(triangles.end(), {ia, ib, ic});
            }
            // A corner on a straight line is dropped without a triangle.
            if (ear) {
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
            }
        }
        if (!clipped) break;
    }
    for (size_t i = 1; i + 1 < left.size(); ++i) triangles.insert(triangles.end(), {left[0], left[i], left[i + 1]});
    return triangles;
}

// Each corner moved inward so that every edge moves by width (mitred
// corners, the mitre at most four widths long).
std::vector<CCPoint> insetCorners(const std::vector<CCPoint>& p, float winding, float width) {
    const size_t n = p.size();
    auto inward = [winding](const CCPoint& from, const CCPoint& to) {
        const CCPoint e = (to - from).normalize();
        return winding > 0 ? CCPoint(-e.y, e.x) : CCPoint(e.y, -e.x);
    };
    std::vector<CCPoint> inner(n);
    for (size_t i = 0; i < n; ++i) {
        const CCPoint& prev = p[(i + n - 1) % n];
        const CCPoint& next = p[(i + 1) % n];
        const CCPoint n1 = inward(prev, p[i]);
        const CCPoint n2 = inward(p[i], next);
        const CCPoint sum = n1 + n2;
        CCPoint offset = n1 * width;
        if (sum.getLengthSq() > 1e-6f) {
            const CCPoint mitre = sum.normalize();
            const float cosHalf = std::max(mitre.dot(n1), 0.25f);
            offset = mitre * (width / cosHalf);
        }
        inner[i] = p[i] + offset;
    }
    return inner;
}

}  // namespace

CCDrawNode::CCDrawNode() : m_sBlendFunc{CC_BLEND_SRC, CC_BLEND_DST} {}

CCDrawNode::~CCDrawNode() = default;

bool CCDrawNode::init() {
    if (!CCNode::init()) return false;
    m_sBlendFunc = ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST};
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionLengthTexureColor));
    return true;
}

void CCDrawNode::addTriangle(const ccV2F_C4B_T2F& a, const ccV2F_C4B_T2F& b, const ccV2F_C4B_T2F& c) {
    m_buffer.insert(m_buffer.end(), {a, b, c});
}

void CCDrawNode::drawDot(const CCPoint& pos, float radius, const ccColor4F& color) {
    if (!(radius > 0) || !std::isfinite(radius) || !finite(pos)) return;
    const ccColor4B c = premultiplied(color);
    // The program keeps what lies within the unit circle of the texture
    // coordinates.
    const ccV2F_C4B_T2F bl = vertex(CCPoint(pos.x - radius, pos.y - radius), c, -1, -1);
    const ccV2F_C4B_T2F br = vertex(CCPoint(pos.x + radius, pos.y - radius), c, 1, -1);
    const ccV2F_C4B_T2F tl = vertex(CCPoint(pos.x - radius, pos.y + radius), c, -1, 1);
    const ccV2F_C4B_T2F tr = vertex(CCPoint(pos.x + radius, pos.y + radius), c, 1, 1);
    addTriangle(bl, br, tr);
    addTriangle(bl, tr, tl);
}

void CCDrawNode::drawSegment(const CCPoint& from, const CCPoint& to, float radius, const ccColor4F& color) {
    if (!(radius > 0) || !std::isfinite(radius) || !finite(from) || !finite(to)) return;
    if (from.equals(to)) {
        drawDot(from, radius, color);
        return;
    }
    const ccColor4B c = premultiplied(color);
    const CCPoint along = (to - from).normalize() * radius;
    const CCPoint across = along.getPerp();
    // Three quads side by side: a half disc behind `from`, the band, and a
    // half disc beyond `to`; none overlaps another.
    const CCPoint a0 = from - along, a1 = from, a2 = to, a3 = to + along;
    const float u[] = {-1, 0, 0, 1};
    const CCPoint at[] = {a0, a1, a2, a3};
    for (int q = 0; q < 3; ++q) {
        const ccV2F_C4B_T2F lo0 = vertex(at[q] - across, c, u[q], -1);
        const ccV2F_C4B_T2F hi0 = vertex(at[q] + across, c, u[q], 1);
        const ccV2F_C4B_T2F lo1 = vertex(at[q + 1] - across, c, u[q + 1], -1);
        const ccV2F_C4B_T2F hi1 = vertex(at[q + 1] + across, c, u[q + 1], 1);
        addTriangle(lo0, lo1, hi1);
        addTriangle(lo0, hi1, hi0);
    }
}

void CCDrawNode::drawPolygon(const CCPoint* verts, unsigned int count, const ccColor4F& fillColor, float borderWidth,
                             const ccColor4F& borderColor) {
    if (!verts || count < 3) return;
    std::vector<CCPoint> p;
    p.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        if (!finite(verts[i])) return;
        if (p.empty() || !p.back().equals(verts[i])) p.push_back(verts[i]);
    }
    while (p.size() > 1 && p.back().equals(p.front())) p.pop_back();
    if (p.size() < 3) return;
    const float area = signedArea(p);
    if (area == 0 || !std::isfinite(area)) return;
    const float winding = area > 0 ? 1.0f : -1.0f;

    const std::vector<unsigned int> triangles = triangulate(p, winding);
    const bool outline = borderWidth > 0 && std::isfinite(borderWidth);
    const std::vector<CCPoint> inner = outline ? insetCorners(p, winding, borderWidth) : p;

    // A transparent fill is still drawn: as a clipping stencil it counts.
    const ccColor4B fill = premultiplied(fillColor);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        addTriangle(vertex(inner[triangles[t]], fill), vertex(inner[triangles[t + 1]], fill),
                    vertex(inner[triangles[t + 2]], fill));
    }
    if (outline) {
        const ccColor4B border = premultiplied(borderColor);
        const size_t n = p.size();
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            addTriangle(vertex(p[i], border), vertex(p[j], border), vertex(inner[j], border));
            addTriangle(vertex(p[i], border), vertex(inner[j], border), vertex(inner[i], border));
        }
    }
}

void CCDrawNode::clear() { m_buffer.clear(); }

void CCDrawNode::draw() {
    if (m_buffer.empty()) return;
    CCGLProgram* program = getShaderProgram();
    if (!program) return;
    program->use();
    program->setUniformsForBuiltins();
    ccGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
    ccGLVertexAttribPointers(m_buffer.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_buffer.size()));
    CC_INCREMENT_GL_DRAWS(1);
}

}  // namespace cocos2d
