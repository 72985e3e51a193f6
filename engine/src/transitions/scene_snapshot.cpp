#include "transitions/scene_snapshot.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCSprite.h"
#include "engine/CCTexture2D.h"
#include "engine/ccMacros.h"
#include "engine/kazmath_GL.h"
#include "grids/frame_grabber.h"

namespace cocos2d::detail {

CCSprite* snapshotOf(CCNode* scene) {
    CCDirector* director = CCDirector::sharedDirector();
    CCEGLView* view = director->getOpenGLView();
    if (!scene || !view || !view->isOpenGLReady()) return nullptr;

    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    // The director's own matrices and viewport, whatever the caller left.
    director->setProjection(director->getProjection());
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    CCSprite* sprite = nullptr;
    if (viewport[2] > 0 && viewport[3] > 0) {
        const auto w = static_cast<unsigned int>(viewport[2]);
        const auto h = static_cast<unsigned int>(viewport[3]);
        // Transparent until drawn into: the texture takes no empty data.
        const std::vector<unsigned char> clear(static_cast<size_t>(w) * h * 4, 0);
        auto* texture = new CCTexture2D();
        if (texture->initWithData(clear.data(), kCCTexture2DPixelFormat_RGBA8888, w, h,
                                  CCSize(static_cast<float>(w), static_cast<float>(h)))) {
            texture->setAliasTexParameters();
            FrameGrabber grabber;
            grabber.useTexture(texture->getName(), static_cast<int>(w), static_cast<int>(h));
            if (grabber.begin()) {
                scene->visit();
                grabber.end();
                sprite = CCSprite::createWithTexture(texture);
            }
        }
        texture->release();
    }
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPopMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPopMatrix();
    if (!sprite) {
        CCLog("cocos2d: transition: the scene's picture could not be taken");
        return nullptr;
    }
    // Rows went in from the bottom; what was drawn is premultiplied.
    sprite->setFlipY(true);
    sprite->setBlendFunc(ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
    sprite->setOpacityModifyRGB(true);
    return sprite;
}

void coverWindow(CCNode* node) {
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    const CCSize size = node->getContentSize();
    node->ignoreAnchorPointForPosition(false);
    node->setAnchorPoint(CCPoint(0.5f, 0.5f));
    node->setPosition(CCPoint(win.width / 2, win.height / 2));
    // The picture has the viewport's pixels; the window may be scaled to them.
    if (size.width > 0 && size.height > 0) {
        node->setScaleX(win.width / size.width);
        node->setScaleY(win.height / size.height);
    }
}

}  // namespace cocos2d::detail
