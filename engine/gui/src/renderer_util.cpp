#include "renderer_util.h"

#include "engine/CCSprite.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "engine/gui/CCScale9Sprite.h"

#include <typeinfo>

namespace cocos2d {
namespace ui {
namespace detail {

CCSprite* spriteOf(CCNode* renderer) {
    if (!renderer) return nullptr;
    if (typeid(*renderer) == typeid(CCSprite)) return static_cast<CCSprite*>(renderer);
    if (typeid(*renderer) == typeid(extension::CCScale9Sprite)) return nullptr;
    return dynamic_cast<CCSprite*>(renderer);
}

extension::CCScale9Sprite* scale9Of(CCNode* renderer) {
    if (!renderer) return nullptr;
    if (typeid(*renderer) == typeid(extension::CCScale9Sprite)) return static_cast<extension::CCScale9Sprite*>(renderer);
    if (typeid(*renderer) == typeid(CCSprite)) return nullptr;
    return dynamic_cast<extension::CCScale9Sprite*>(renderer);
}

CCRGBAProtocol* rgbaOf(CCObject* object) {
    if (!object) return nullptr;
    if (typeid(*object) == typeid(CCSprite)) return static_cast<CCSprite*>(object);
    if (typeid(*object) == typeid(extension::CCScale9Sprite)) return static_cast<extension::CCScale9Sprite*>(object);
    return dynamic_cast<CCRGBAProtocol*>(object);
}

bool loadTexture(CCSprite* sprite, const char* name, TextureResType type) {
    if (!sprite || !name || !*name) return false;
    switch (type) {
        case UI_TEX_TYPE_LOCAL: {
            CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(name);
            if (!texture) return false;
            const CCSize size = texture->getContentSize();
            sprite->setTexture(texture);
            sprite->setTextureRect(CCRect(0, 0, size.width, size.height), false, size);
            return true;
        }
        case UI_TEX_TYPE_PLIST: {
            CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
            if (!frame || !frame->getTexture()) return false;
            sprite->setDisplayFrame(frame);
            return true;
        }
    }
    return false;
}

bool loadTexture(extension::CCScale9Sprite* sprite, const char* name, TextureResType type) {
    if (!sprite || !name || !*name) return false;
    switch (type) {
        case UI_TEX_TYPE_LOCAL:
            return sprite->initWithFile(name);
        case UI_TEX_TYPE_PLIST:
            return sprite->initWithSpriteFrameName(name);
    }
    return false;
}

bool loadTexture(CCNode* renderer, const char* name, TextureResType type) {
    if (auto* scale9 = scale9Of(renderer)) return loadTexture(scale9, name, type);
    return loadTexture(spriteOf(renderer), name, type);
}

CCNode* makeRenderer(bool scale9) {
    if (scale9) return extension::CCScale9Sprite::create();
    return CCSprite::create();
}

CCSize textureSizeOf(CCNode* renderer) {
    if (auto* scale9 = scale9Of(renderer)) return scale9->getOriginalSize();
    return renderer ? renderer->getContentSize() : CCSizeZero;
}

bool setRendererCapInsets(CCNode* renderer, const CCRect& capInsets) {
    auto* scale9 = scale9Of(renderer);
    if (!scale9) return false;
    scale9->setCapInsets(capInsets);
    return true;
}

void setRendererFlipX(CCNode* renderer, bool flip) {
    if (auto* sprite = spriteOf(renderer)) sprite->setFlipX(flip);
}

void setRendererFlipY(CCNode* renderer, bool flip) {
    if (auto* sprite = spriteOf(renderer)) sprite->setFlipY(flip);
}

}  // namespace detail
}  // namespace ui
}  // namespace cocos2d
