#include "engine/CCDrawingPrimitives.h"

#include <cmath>
#include <vector>

#include "engine/CCDirector.h"
#include "engine/CCGLProgram.h"
#include "engine/CCShaderCache.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"

namespace cocos2d {
namespace {

// The primitives' state: one colour and point size for the whole process,
// as the engine keeps it.
struct PrimitiveState {
    CCGLProgram* program = nullptr;  // the shader cache's; not retained
    GLint colorLocation = -1;
    GLint pointSizeLocation = -1;
    ccColor4F color = {1, 1, 1, 1};
    GLfloat pointSize = 1;
};

PrimitiveState& state() {
    static PrimitiveState s;
    return s;
}

// The uniform-colour program in use with the matrices and the colour set;
// null when there is none (no GL, or the shaders are not loaded).
CCGLProgram* begin(const ccColor4F& color) {
    PrimitiveState& s = state();
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
    if (!program) {
        return nullptr;
    }
    if (program != s.program) {
        s.program = program;
        s.colorLocation = program->getUniformLocationForName("u_color");
        s.pointSizeLocation = program->getUniformLocationForName("u_pointSize");
    }
    program->use();
    program->setUniformsForBuiltins();
    program->setUniformLocationWith4f(s.colorLocation, color.r, color.g, color.b, color.a);
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    program->setUniformLocationWith1f(s.pointSizeLocation, s.pointSize * scale);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return program;
}

void draw(GLenum mode, const std::vector<ccVertex2F>& vertices, const ccColor4F& color) {
    if (vertices.empty() || !begin(color)) {
        return;
    }
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices.data());
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
    CC_INCREMENT_GL_DRAWS(1);
}

std::vector<ccVertex2F> vertexList(const CCPoint* points, unsigned int count) {
    std::vector<ccVertex2F> vertices;
    if (!points || count > kCCDrawMaxVertices) {
        return vertices;
    }
    vertices.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        vertices.push_back(ccVertex2F{points[i].x, points[i].y});
    }
    return vertices;
}

}  // namespace

void ccDrawInit() { state().program = nullptr; }

void ccDrawFree() { state().program = nullptr; }

void ccDrawPoint(const CCPoint& point) { ccDrawPoints(&point, 1); }

void ccDrawPoints(const CCPoint* points, unsigned int numberOfPoints) {
    draw(GL_POINTS, vertexList(points, numberOfPoints), state().color);
}

void ccDrawLine(const CCPoint& origin, const CCPoint& destination) {
    draw(GL_LINES, {ccVertex2F{origin.x, origin.y}, ccVertex2F{destination.x, destination.y}}, state().color);
}

void ccDrawRect(CCPoint origin, CCPoint destination) {
    const CCPoint corners[] = {origin, CCPoint(destination.x, origin.y), destination, CCPoint(origin.x, destination.y)};
    ccDrawPoly(corners, 4, true);
}

void ccDrawSolidRect(CCPoint origin, CCPoint destination, ccColor4F color) {
    const CCPoint corners[] = {origin, CCPoint(destination.x, origin.y), destination, CCPoint(origin.x, destination.y)};
    ccDrawSolidPoly(corners, 4, color);
}

void ccDrawPoly(const CCPoint* vertices, unsigned int numOfVertices, bool closePolygon) {
    draw(closePolygon ? GL_LINE_LOOP : GL_LINE_STRIP, vertexList(vertices, numOfVertices), state().color);
}

void ccDrawSolidPoly(const CCPoint* poli, unsigned int numberOfPoints, ccColor4F color) {
    if (numberOfPoints >= 3) {
        draw(GL_TRIANGLE_FAN, vertexList(poli, numberOfPoints), color);
    }
}

void ccDrawCircle(const CCPoint& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                  float scaleX, float scaleY) {
    if (segments == 0 || segments > kCCDrawMaxSegments) {
        return;
    }
    std::vector<ccVertex2F> vertices;
    vertices.reserve(segments + 2);
    const double step = 2 * M_PI / segments;
    for (unsigned int i = 0; i <= segments; ++i) {
        const double a = step * i + angle;
        vertices.push_back(ccVertex2F{static_cast<GLfloat>(radius * std::cos(a) * scaleX + center.x),
                                      static_cast<GLfloat>(radius * std::sin(a) * scaleY + center.y)});
    }
    if (drawLineToCenter) {
        vertices.push_back(ccVertex2F{center.x, center.y});
    }
    draw(GL_LINE_STRIP, vertices, state().color);
}

void ccDrawCircle(const CCPoint& center, float radius, float angle, unsigned int segments, bool drawLineToCenter) {
    ccDrawCircle(center, radius, angle, segments, drawLineToCenter, 1.0f, 1.0f);
}

void ccDrawQuadBezier(const CCPoint& origin, const CCPoint& control, const CCPoint& destination,
                      unsigned int segments) {
    if (segments == 0 || segments > kCCDrawMaxSegments) {
        return;
    }
    std::vector<ccVertex2F> vertices;
    vertices.reserve(segments + 1);
    for (unsigned int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / segments;
        const float u = 1 - t;
        vertices.push_back(ccVertex2F{u * u * origin.x + 2 * u * t * control.x + t * t * destination.x,
                                      u * u * origin.y + 2 * u * t * control.y + t * t * destination.y});
    }
    draw(GL_LINE_STRIP, vertices, state().color);
}

void ccDrawCubicBezier(const CCPoint& origin, const CCPoint& control1, const CCPoint& control2,
                       const CCPoint& destination, unsigned int segments) {
    if (segments == 0 || segments > kCCDrawMaxSegments) {
        return;
    }
    std::vector<ccVertex2F> vertices;
    vertices.reserve(segments + 1);
    for (unsigned int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / segments;
        const float u = 1 - t;
        const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        vertices.push_back(ccVertex2F{a * origin.x + b * control1.x + c * control2.x + d * destination.x,
                                      a * origin.y + b * control1.y + c * control2.y + d * destination.y});
    }
    draw(GL_LINE_STRIP, vertices, state().color);
}

void ccDrawColor4F(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { state().color = ccColor4F{r, g, b, a}; }

void ccDrawColor4B(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
    state().color = ccColor4F{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

void ccPointSize(GLfloat pointSize) { state().pointSize = pointSize; }

}  // namespace cocos2d
