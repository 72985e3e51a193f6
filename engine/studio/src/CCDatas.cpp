#include "engine/studio/CCDatas.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {
namespace extension {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

template <typename T>
T* createAutoreleased() {
    T* object = new T();
    object->autorelease();
    return object;
}

GLubyte colorByte(int value) { return static_cast<GLubyte>(std::clamp(value, 0, 255)); }

}  // namespace

CCBaseData* CCBaseData::create() { return createAutoreleased<CCBaseData>(); }

void CCBaseData::copy(const CCBaseData* node) {
    if (!node || node == this) {
        return;
    }
    x = node->x;
    y = node->y;
    zOrder = node->zOrder;
    skewX = node->skewX;
    skewY = node->skewY;
    scaleX = node->scaleX;
    scaleY = node->scaleY;
    tweenRotate = node->tweenRotate;
    isUseColorInfo = node->isUseColorInfo;
    a = node->a;
    r = node->r;
    g = node->g;
    b = node->b;
}

void CCBaseData::subtract(const CCBaseData* from, const CCBaseData* to, bool limit) {
    if (!from || !to) {
        return;
    }
    x = to->x - from->x;
    y = to->y - from->y;
    scaleX = to->scaleX - from->scaleX;
    scaleY = to->scaleY - from->scaleY;
    skewX = to->skewX - from->skewX;
    skewY = to->skewY - from->skewY;

    isUseColorInfo = from->isUseColorInfo || to->isUseColorInfo;
    if (isUseColorInfo) {
        // Channel differences, so a difference taken again never overflows.
        a = colorByte(to->a) - colorByte(from->a);
        r = colorByte(to->r) - colorByte(from->r);
        g = colorByte(to->g) - colorByte(from->g);
        b = colorByte(to->b) - colorByte(from->b);
    } else {
        a = r = g = b = 0;
    }

    if (limit) {
        skewX = std::remainder(skewX, kTwoPi);
        skewY = std::remainder(skewY, kTwoPi);
    }
    if (to->tweenRotate != 0) {
        skewX += to->tweenRotate * kTwoPi;
        skewY -= to->tweenRotate * kTwoPi;
    }
}

void CCBaseData::setColor(const ccColor4B& color) {
    r = color.r;
    g = color.g;
    b = color.b;
    a = color.a;
}

ccColor4B CCBaseData::getColor() { return ccc4(colorByte(r), colorByte(g), colorByte(b), colorByte(a)); }

CCDisplayData* CCDisplayData::create() { return createAutoreleased<CCDisplayData>(); }

std::string CCDisplayData::changeDisplayToTexture(const char* displayName) {
    std::string textureName = displayName ? displayName : "";
    const size_t dot = textureName.find_last_of('.');
    if (dot != std::string::npos) {
        textureName.erase(dot);
    }
    return textureName;
}

void CCDisplayData::copy(const CCDisplayData* displayData) {
    if (!displayData || displayData == this) {
        return;
    }
    displayName = displayData->displayName;
    displayType = displayData->displayType;
}

CCSpriteDisplayData* CCSpriteDisplayData::create() { return createAutoreleased<CCSpriteDisplayData>(); }

void CCSpriteDisplayData::copy(const CCDisplayData* displayData) {
    CCDisplayData::copy(displayData);
    if (const auto* sprite = dynamic_cast<const CCSpriteDisplayData*>(displayData)) {
        skinData.copy(&sprite->skinData);
    }
}

CCArmatureDisplayData* CCArmatureDisplayData::create() { return createAutoreleased<CCArmatureDisplayData>(); }

CCBoneData* CCBoneData::create() { return createAutoreleased<CCBoneData>(); }

void CCBoneData::addDisplayData(CCDisplayData* displayData) {
    if (displayData) {
        displayDataList.addObject(displayData);
    }
}

CCDisplayData* CCBoneData::getDisplayData(int index) {
    if (index < 0) {
        return nullptr;
    }
    return static_cast<CCDisplayData*>(displayDataList.objectAtIndex(static_cast<unsigned int>(index)));
}

CCArmatureData* CCArmatureData::create() { return createAutoreleased<CCArmatureData>(); }

void CCArmatureData::addBoneData(CCBoneData* boneData) {
    if (!boneData) {
        return;
    }
    CCObject* previous = boneDataDic.objectForKey(boneData->name);
    const unsigned int at = previous ? boneList.indexOfObject(previous) : CC_INVALID_INDEX;
    if (at != CC_INVALID_INDEX) {
        boneList.replaceObjectAtIndex(at, boneData);
    } else {
        boneList.addObject(boneData);
    }
    boneDataDic.setObject(boneData, boneData->name);
}

CCBoneData* CCArmatureData::getBoneData(const char* boneName) {
    return boneName ? static_cast<CCBoneData*>(boneDataDic.objectForKey(std::string(boneName))) : nullptr;
}

CCFrameData* CCFrameData::create() { return createAutoreleased<CCFrameData>(); }

CCFrameData::CCFrameData() : blendFunc{CC_BLEND_SRC, CC_BLEND_DST} {}

void CCFrameData::copy(const CCBaseData* node) {
    CCBaseData::copy(node);
    const auto* frame = dynamic_cast<const CCFrameData*>(node);
    if (!frame || frame == this) {
        return;
    }
    frameID = frame->frameID;
    duration = frame->duration;
    tweenEasing = frame->tweenEasing;
    easingParams = frame->easingParams;
    isTween = frame->isTween;
    displayIndex = frame->displayIndex;
    blendFunc = frame->blendFunc;
    strEvent = frame->strEvent;
    strMovement = frame->strMovement;
    strSound = frame->strSound;
    strSoundEffect = frame->strSoundEffect;
}

CCMovementBoneData* CCMovementBoneData::create() { return createAutoreleased<CCMovementBoneData>(); }

void CCMovementBoneData::addFrameData(CCFrameData* frameData) {
    if (frameData) {
        frameList.addObject(frameData);
    }
}

CCFrameData* CCMovementBoneData::getFrameData(int index) {
    if (index < 0) {
        return nullptr;
    }
    return static_cast<CCFrameData*>(frameList.objectAtIndex(static_cast<unsigned int>(index)));
}

CCMovementData* CCMovementData::create() { return createAutoreleased<CCMovementData>(); }

void CCMovementData::addMovementBoneData(CCMovementBoneData* movBoneData) {
    if (movBoneData) {
        movBoneDataDic.setObject(movBoneData, movBoneData->name);
    }
}

CCMovementBoneData* CCMovementData::getMovementBoneData(const char* boneName) {
    return boneName ? static_cast<CCMovementBoneData*>(movBoneDataDic.objectForKey(std::string(boneName))) : nullptr;
}

CCAnimationData* CCAnimationData::create() { return createAutoreleased<CCAnimationData>(); }

void CCAnimationData::addMovement(CCMovementData* movData) {
    if (!movData) {
        return;
    }
    if (!movementDataDic.objectForKey(movData->name)) {
        movementNames.push_back(movData->name);
    }
    movementDataDic.setObject(movData, movData->name);
}

CCMovementData* CCAnimationData::getMovement(const char* movementName) {
    return movementName ? static_cast<CCMovementData*>(movementDataDic.objectForKey(std::string(movementName)))
                        : nullptr;
}

int CCAnimationData::getMovementCount() { return static_cast<int>(movementDataDic.count()); }

CCContourData* CCContourData::create() { return createAutoreleased<CCContourData>(); }

void CCContourData::addVertex(const CCPoint& vertex) {
    CCContourVertex2* v = new CCContourVertex2(vertex.x, vertex.y);
    vertexList.addObject(v);
    v->release();
}

CCTextureData* CCTextureData::create() { return createAutoreleased<CCTextureData>(); }

void CCTextureData::addContourData(CCContourData* contourData) {
    if (contourData) {
        contourDataList.addObject(contourData);
    }
}

CCContourData* CCTextureData::getContourData(int index) {
    if (index < 0) {
        return nullptr;
    }
    return static_cast<CCContourData*>(contourDataList.objectAtIndex(static_cast<unsigned int>(index)));
}

}  // namespace extension
}  // namespace cocos2d
