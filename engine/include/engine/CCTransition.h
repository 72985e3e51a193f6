// Scene transitions: a scene that draws the outgoing scene (the one running
// when it was made) and the incoming one while its actions move them, then
// hands the director the incoming scene.
//
// Run with replaceScene or pushScene. The events come in the engine's order:
// when the transition starts, the outgoing scene's exitTransitionStart and
// the incoming scene's enter; when it ends, the outgoing scene's exit, the
// incoming scene's enterTransitionFinish and, after a replace, the outgoing
// scene's cleanup. Touches are not dispatched while a transition runs.
#pragma once

#include "engine/CCScene.h"
#include "engine/ccTypes.h"

namespace cocos2d {

class CCActionInterval;
class CCLayerColor;

// Which side of a flip comes over.
enum tOrientation {
    kCCTransitionOrientationLeftOver = 0,
    kCCTransitionOrientationRightOver = 1,
    kCCTransitionOrientationUpOver = 0,
    kCCTransitionOrientationDownOver = 1,
};

// The transitions that ease their action.
class CCTransitionEaseScene {
public:
    virtual ~CCTransitionEaseScene() = default;
    virtual CCActionInterval* easeActionWithAction(CCActionInterval* action) = 0;
};

class CCTransitionScene : public CCScene {
public:
    CCTransitionScene();
    ~CCTransitionScene() override;

    // Null (with a console line) without an incoming scene or when it is
    // the running one.
    static CCTransitionScene* create(float t, CCScene* scene);
    virtual bool initWithDuration(float t, CCScene* scene);

    void draw() override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    // Ends the transition: both scenes put back as they were, the incoming
    // one handed to the director at the next frame.
    void finish();
    // The incoming scene shown, the outgoing one hidden.
    void hideOutShowIn();

    CCScene* getInScene() { return m_pInScene; }
    CCScene* getOutScene() { return m_pOutScene; }
    float getDuration() const { return m_fDuration; }
    bool isInSceneOnTop() const { return m_bIsInSceneOnTop; }

protected:
    // Which scene draws over the other (the incoming one by default).
    virtual void sceneOrder();
    void setNewScene(float dt);

    CCScene* m_pInScene = nullptr;   // retained
    CCScene* m_pOutScene = nullptr;  // retained
    float m_fDuration = 0;
    bool m_bIsInSceneOnTop = true;
    bool m_bIsSendCleanupToScene = false;
};

class CCTransitionSceneOriented : public CCTransitionScene {
public:
    static CCTransitionSceneOriented* create(float t, CCScene* scene, tOrientation orientation);
    using CCTransitionScene::initWithDuration;
    virtual bool initWithDuration(float t, CCScene* scene, tOrientation orientation);

protected:
    tOrientation m_eOrientation = kCCTransitionOrientationLeftOver;
};

// Both scenes shrink and spin: the outgoing one away in the first half, the
// incoming one back in the second.
class CCTransitionRotoZoom : public CCTransitionScene {
public:
    static CCTransitionRotoZoom* create(float t, CCScene* scene);
    void onEnter() override;
};

// The outgoing scene shrinks and jumps away, the incoming one jumps in and grows.
class CCTransitionJumpZoom : public CCTransitionScene {
public:
    static CCTransitionJumpZoom* create(float t, CCScene* scene);
    void onEnter() override;
};

// The incoming scene moves in from the left over the outgoing one.
class CCTransitionMoveInL : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static CCTransitionMoveInL* create(float t, CCScene* scene);
    void onEnter() override;
    virtual CCActionInterval* action();
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;

protected:
    // Where the incoming scene starts.
    virtual void initScenes();
};

class CCTransitionMoveInR : public CCTransitionMoveInL {
public:
    static CCTransitionMoveInR* create(float t, CCScene* scene);

protected:
    void initScenes() override;
};

class CCTransitionMoveInT : public CCTransitionMoveInL {
public:
    static CCTransitionMoveInT* create(float t, CCScene* scene);

protected:
    void initScenes() override;
};

class CCTransitionMoveInB : public CCTransitionMoveInL {
public:
    static CCTransitionMoveInB* create(float t, CCScene* scene);

protected:
    void initScenes() override;
};

// The incoming scene slides in from the left, pushing the outgoing one out.
class CCTransitionSlideInL : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static CCTransitionSlideInL* create(float t, CCScene* scene);
    void onEnter() override;
    // The move both scenes make.
    virtual CCActionInterval* action();
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;

protected:
    virtual void initScenes();
    void sceneOrder() override;
};

class CCTransitionSlideInR : public CCTransitionSlideInL {
public:
    static CCTransitionSlideInR* create(float t, CCScene* scene);
    CCActionInterval* action() override;

protected:
    void initScenes() override;
    void sceneOrder() override;
};

class CCTransitionSlideInB : public CCTransitionSlideInL {
public:
    static CCTransitionSlideInB* create(float t, CCScene* scene);
    CCActionInterval* action() override;

protected:
    void initScenes() override;
    void sceneOrder() override;
};

class CCTransitionSlideInT : public CCTransitionSlideInL {
public:
    static CCTransitionSlideInT* create(float t, CCScene* scene);
    CCActionInterval* action() override;

protected:
    void initScenes() override;
    void sceneOrder() override;
};

// The outgoing scene shrinks while the incoming one grows.
class CCTransitionShrinkGrow : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static CCTransitionShrinkGrow* create(float t, CCScene* scene);
    void onEnter() override;
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
};

// The scenes turn about the vertical axis (X), the horizontal one (Y) or a
// slanted one (Angular); the Zoom kinds also shrink the outgoing scene and
// grow the incoming one.
#define CC_FLIP_TRANSITION(Name)                                                        \
    class Name : public CCTransitionSceneOriented {                                     \
    public:                                                                             \
        static Name* create(float t, CCScene* s, tOrientation o);                       \
        static Name* create(float t, CCScene* s);                                       \
        void onEnter() override;                                                        \
    };
CC_FLIP_TRANSITION(CCTransitionFlipX)
CC_FLIP_TRANSITION(CCTransitionFlipY)
CC_FLIP_TRANSITION(CCTransitionFlipAngular)
CC_FLIP_TRANSITION(CCTransitionZoomFlipX)
CC_FLIP_TRANSITION(CCTransitionZoomFlipY)
CC_FLIP_TRANSITION(CCTransitionZoomFlipAngular)
#undef CC_FLIP_TRANSITION

// A colour covers the outgoing scene in the first half and uncovers the
// incoming one in the second (black unless given).
class CCTransitionFade : public CCTransitionScene {
public:
    static CCTransitionFade* create(float duration, CCScene* scene, const ccColor3B& color);
    static CCTransitionFade* create(float duration, CCScene* scene);
    virtual bool initWithDuration(float t, CCScene* scene, const ccColor3B& color);
    bool initWithDuration(float t, CCScene* scene) override;
    void onEnter() override;
    void onExit() override;

protected:
    ccColor4B m_tColor{0, 0, 0, 0};
};

// The outgoing scene fades out over the incoming one: both taken as pictures
// when the transition starts, so a scene that moves meanwhile shows still.
class CCTransitionCrossFade : public CCTransitionScene {
public:
    CCTransitionCrossFade();
    ~CCTransitionCrossFade() override;
    static CCTransitionCrossFade* create(float t, CCScene* scene);
    void draw() override;
    void onEnter() override;
    void onExit() override;
};

// The outgoing scene's tiles turn off in a random order.
class CCTransitionTurnOffTiles : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static CCTransitionTurnOffTiles* create(float t, CCScene* scene);
    void onEnter() override;
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;

protected:
    void sceneOrder() override;
};

// Columns (rows) of the outgoing scene slide out, those of the incoming one in.
class CCTransitionSplitCols : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static CCTransitionSplitCols* create(float t, CCScene* scene);
    virtual CCActionInterval* action();
    void onEnter() override;
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
};

class CCTransitionSplitRows : public CCTransitionSplitCols {
public:
    static CCTransitionSplitRows* create(float t, CCScene* scene);
    CCActionInterval* action() override;
};

// The outgoing scene's tiles shrink away from the bottom left towards the
// top right (TR), the other way (BL), upwards (Up) or downwards (Down).
class CCTransitionFadeTR : public CCTransitionScene, public CCTransitionEaseScene {
public:
    static CCTransitionFadeTR* create(float t, CCScene* scene);
    virtual CCActionInterval* actionWithSize(const CCSize& size);
    void onEnter() override;
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;

protected:
    void sceneOrder() override;
};

class CCTransitionFadeBL : public CCTransitionFadeTR {
public:
    static CCTransitionFadeBL* create(float t, CCScene* scene);
    CCActionInterval* actionWithSize(const CCSize& size) override;
};

class CCTransitionFadeUp : public CCTransitionFadeTR {
public:
    static CCTransitionFadeUp* create(float t, CCScene* scene);
    CCActionInterval* actionWithSize(const CCSize& size) override;
};

class CCTransitionFadeDown : public CCTransitionFadeTR {
public:
    static CCTransitionFadeDown* create(float t, CCScene* scene);
    CCActionInterval* actionWithSize(const CCSize& size) override;
};

// The outgoing scene's page turns away (backwards: the incoming scene's
// page turns back over it).
class CCTransitionPageTurn : public CCTransitionScene {
public:
    static CCTransitionPageTurn* create(float t, CCScene* scene, bool backwards);
    using CCTransitionScene::initWithDuration;
    virtual bool initWithDuration(float t, CCScene* scene, bool backwards);
    CCActionInterval* actionWithSize(const CCSize& vector);
    void onEnter() override;

protected:
    void sceneOrder() override;
    bool m_bBack = false;
};

}  // namespace cocos2d
