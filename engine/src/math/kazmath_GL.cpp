#include "engine/kazmath_GL.h"

#include <cmath>
#include <vector>

namespace {

struct Stacks {
    // Each stack holds at least one matrix: its top is the current one.
    std::vector<kmMat4> modelview{identity()};
    std::vector<kmMat4> projection{identity()};
    std::vector<kmMat4> texture{identity()};
    std::vector<kmMat4>* current = &modelview;

    static kmMat4 identity() {
        kmMat4 m;
        kmMat4Identity(&m);
        return m;
    }
};

Stacks& stacks() {
    static Stacks s;
    return s;
}

std::vector<kmMat4>* stackFor(kmGLEnum mode) {
    Stacks& s = stacks();
    switch (mode) {
        case KM_GL_MODELVIEW:
            return &s.modelview;
        case KM_GL_PROJECTION:
            return &s.projection;
        case KM_GL_TEXTURE:
            return &s.texture;
        default:
            return nullptr;
    }
}

kmMat4& top() { return stacks().current->back(); }

}  // namespace

void kmGLMatrixMode(kmGLEnum mode) {
    if (std::vector<kmMat4>* stack = stackFor(mode)) {
        stacks().current = stack;
    }
}

void kmGLPushMatrix() {
    std::vector<kmMat4>& stack = *stacks().current;
    stack.push_back(stack.back());
}

void kmGLPopMatrix() {
    std::vector<kmMat4>& stack = *stacks().current;
    if (stack.size() > 1) {
        stack.pop_back();
    } else {
        kmMat4Identity(&stack.back());
    }
}

void kmGLLoadIdentity() { kmMat4Identity(&top()); }

void kmGLLoadMatrix(const kmMat4* pIn) { kmMat4Assign(&top(), pIn); }

void kmGLMultMatrix(const kmMat4* pIn) { kmMat4Multiply(&top(), &top(), pIn); }

void kmGLTranslatef(float x, float y, float z) {
    kmMat4 t;
    kmMat4Translation(&t, x, y, z);
    kmGLMultMatrix(&t);
}

void kmGLRotatef(float angle, float x, float y, float z) {
    const kmVec3 axis{x, y, z};
    kmMat4 r;
    kmMat4RotationAxisAngle(&r, &axis, angle * 3.14159265358979323846f / 180.0f);
    kmGLMultMatrix(&r);
}

void kmGLScalef(float x, float y, float z) {
    kmMat4 s;
    kmMat4Scaling(&s, x, y, z);
    kmGLMultMatrix(&s);
}

void kmGLGetMatrix(kmGLEnum mode, kmMat4* pOut) {
    if (std::vector<kmMat4>* stack = stackFor(mode)) {
        kmMat4Assign(pOut, &stack->back());
    } else {
        kmMat4Identity(pOut);
    }
}

void kmGLFreeAll() {
    Stacks& s = stacks();
    for (std::vector<kmMat4>* stack : {&s.modelview, &s.projection, &s.texture}) {
        stack->assign(1, Stacks::identity());
    }
    s.current = &s.modelview;
}
