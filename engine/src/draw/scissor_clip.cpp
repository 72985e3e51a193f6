#include "engine/scissor_clip.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"

namespace cocos2d {

void visitScissorClipped(CCNode* node, const CCRect& worldRect, void (*visit)(CCNode*)) {
    CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView();
    if (!view) {
        visit(node);
        return;
    }
    const bool outer = view->isScissorEnabled();
    CCRect clip = worldRect;
    CCRect outerRect;
    if (outer) {
        outerRect = view->getScissorRect();
        const float x0 = std::max(clip.getMinX(), outerRect.getMinX());
        const float y0 = std::max(clip.getMinY(), outerRect.getMinY());
        const float x1 = std::min(clip.getMaxX(), outerRect.getMaxX());
        const float y1 = std::min(clip.getMaxY(), outerRect.getMaxY());
        clip = CCRect(x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f));
    } else {
        glEnable(GL_SCISSOR_TEST);
    }
    view->setScissorInPoints(clip.origin.x, clip.origin.y, clip.size.width, clip.size.height);
    visit(node);
    if (outer) {
        view->setScissorInPoints(outerRect.origin.x, outerRect.origin.y, outerRect.size.width, outerRect.size.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

}  // namespace cocos2d
