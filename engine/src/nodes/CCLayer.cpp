#include "engine/CCLayer.h"

#include <cmath>

#include "engine/CCDirector.h"
#include "engine/CCGLProgram.h"
#include "engine/CCKeypadDispatcher.h"
#include "engine/CCScriptSupport.h"
#include "engine/CCTouchDispatcher.h"
#include "engine/CCShaderCache.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"
#include "nodes/rgba_cascade.h"

namespace cocos2d {

namespace {

// The engine that issued the layer's touch handler, while it is there.
CCScriptEngineProtocol* touchScriptEngine(CCTouchScriptHandlerEntry* entry) {
    return entry ? entry->getHandlerRef().engine() : nullptr;
}

}  // namespace

// ---- CCLayer ----

CCLayer::CCLayer() {
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCLayer::~CCLayer() {
    // The accelerometer holds its delegate without retaining it: a layer
    // entered by hand and never exited must not stay behind in it.
    if (m_bAccelerometerEnabled) CCDirector::sharedDirector()->getAccelerometer()->removeDelegate(this);
    unregisterScriptTouchHandler();
    unregisterScriptKeypadHandler();
    unregisterScriptAccelerateHandler();
}

bool CCLayer::init() {
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    return true;
}

void CCLayer::onEnter() {
    // Registered before the children: with equal priorities the children,
    // registered later, hear touches first.
    if (m_bTouchEnabled) registerWithTouchDispatcher();
    CCDirector* director = CCDirector::sharedDirector();
    if (m_bAccelerometerEnabled) director->getAccelerometer()->setDelegate(this);
    if (m_bKeypadEnabled) director->getKeypadDispatcher()->addDelegate(this);
    CCNode::onEnter();
}

void CCLayer::onExit() {
    CCDirector* director = CCDirector::sharedDirector();
    if (m_bTouchEnabled) director->getTouchDispatcher()->removeDelegate(this);
    if (m_bAccelerometerEnabled) director->getAccelerometer()->removeDelegate(this);
    if (m_bKeypadEnabled) director->getKeypadDispatcher()->removeDelegate(this);
    CCNode::onExit();
}

void CCLayer::registerWithTouchDispatcher() {
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    if (m_pScriptTouchHandlerEntry) {
        if (m_pScriptTouchHandlerEntry->isMultiTouches()) {
            dispatcher->addStandardDelegate(this, 0);
        } else {
            dispatcher->addTargetedDelegate(this, m_pScriptTouchHandlerEntry->getPriority(),
                                            m_pScriptTouchHandlerEntry->getSwallowsTouches());
        }
    } else if (m_eTouchMode == kCCTouchesAllAtOnce) {
        dispatcher->addStandardDelegate(this, 0);
    } else {
        dispatcher->addTargetedDelegate(this, m_nTouchPriority, true);
    }
}

void CCLayer::setTouchEnabled(bool enabled) {
    if (m_bTouchEnabled == enabled) return;
    m_bTouchEnabled = enabled;
    if (!m_bRunning) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    }
}

void CCLayer::setTouchMode(ccTouchesMode mode) {
    if (m_eTouchMode == mode) return;
    m_eTouchMode = mode;
    if (m_bTouchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void CCLayer::setTouchPriority(int priority) {
    if (m_nTouchPriority == priority) return;
    m_nTouchPriority = priority;
    if (m_bTouchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void CCLayer::registerScriptTouchHandler(int nHandler, bool bIsMultiTouches, int nPriority, bool bSwallowsTouches) {
    unregisterScriptTouchHandler();
    m_pScriptTouchHandlerEntry =
        CCTouchScriptHandlerEntry::create(nHandler, bIsMultiTouches, nPriority, bSwallowsTouches);
    m_pScriptTouchHandlerEntry->retain();
}

void CCLayer::unregisterScriptTouchHandler() { CC_SAFE_RELEASE_NULL(m_pScriptTouchHandlerEntry); }

int CCLayer::excuteScriptTouchHandler(int nEventType, CCTouch* pTouch) {
    CCScriptEngineProtocol* engine = touchScriptEngine(m_pScriptTouchHandlerEntry);
    if (!engine) return 0;
    // The handler may remove the layer.
    retain();
    const int ret = engine->executeLayerTouchEvent(this, nEventType, pTouch);
    release();
    return ret;
}

int CCLayer::excuteScriptTouchHandler(int nEventType, CCSet* pTouches) {
    CCScriptEngineProtocol* engine = touchScriptEngine(m_pScriptTouchHandlerEntry);
    if (!engine) return 0;
    retain();
    const int ret = engine->executeLayerTouchesEvent(this, nEventType, pTouches);
    release();
    return ret;
}

bool CCLayer::ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) {
    CC_UNUSED_PARAM(pEvent);
    return excuteScriptTouchHandler(CCTOUCHBEGAN, pTouch) != 0;
}

void CCLayer::ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) {
    CC_UNUSED_PARAM(pEvent);
    excuteScriptTouchHandler(CCTOUCHMOVED, pTouch);
}

void CCLayer::ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) {
    CC_UNUSED_PARAM(pEvent);
    excuteScriptTouchHandler(CCTOUCHENDED, pTouch);
}

void CCLayer::ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) {
    CC_UNUSED_PARAM(pEvent);
    excuteScriptTouchHandler(CCTOUCHCANCELLED, pTouch);
}

void CCLayer::ccTouchesBegan(CCSet* pTouches, CCEvent* pEvent) {
    CC_UNUSED_PARAM(pEvent);
    excuteScriptTouchHandler(CCTOUCHBEGAN, pTouches);
}

void CCLayer::ccTouchesMoved(CCSet* pTouches, CCEvent* pEvent) {
    CC_UNUSED_PARAM(pEvent);
    excuteScriptTouchHandler(CCTOUCHMOVED, pTouches);
}

void CCLayer::ccTouchesEnded(CCSet* pTouches, CCEvent* pEvent) {
    CC_UNUSED_PARAM(pEvent);
    excuteScriptTouchHandler(CCTOUCHENDED, pTouches);
}

void CCLayer::ccTouchesCancelled(CCSet* pTouches, CCEvent* pEvent) {
    CC_UNUSED_PARAM(pEvent);
    excuteScriptTouchHandler(CCTOUCHCANCELLED, pTouches);
}

// ---- keypad ----

void CCLayer::setKeypadEnabled(bool enabled) {
    if (m_bKeypadEnabled == enabled) return;
    m_bKeypadEnabled = enabled;
    if (!m_bRunning) return;
    CCKeypadDispatcher* dispatcher = CCDirector::sharedDirector()->getKeypadDispatcher();
    if (enabled) {
        dispatcher->addDelegate(this);
    } else {
        dispatcher->removeDelegate(this);
    }
}

void CCLayer::registerScriptKeypadHandler(int nHandler) {
    unregisterScriptKeypadHandler();
    m_pScriptKeypadHandlerEntry = CCScriptHandlerEntry::create(nHandler);
    m_pScriptKeypadHandlerEntry->retain();
}

void CCLayer::unregisterScriptKeypadHandler() { CC_SAFE_RELEASE_NULL(m_pScriptKeypadHandlerEntry); }

void CCLayer::executeScriptKeypadHandler(int nEventType) {
    CCScriptEngineProtocol* engine =
        m_pScriptKeypadHandlerEntry ? m_pScriptKeypadHandlerEntry->getHandlerRef().engine() : nullptr;
    if (!engine) return;
    retain();
    engine->executeLayerKeypadEvent(this, nEventType);
    release();
}

void CCLayer::keyBackClicked() { executeScriptKeypadHandler(kTypeBackClicked); }

void CCLayer::keyMenuClicked() { executeScriptKeypadHandler(kTypeMenuClicked); }

// ---- accelerometer ----

void CCLayer::setAccelerometerEnabled(bool enabled) {
    if (m_bAccelerometerEnabled == enabled) return;
    m_bAccelerometerEnabled = enabled;
    if (!m_bRunning) return;
    CCAccelerometer* accelerometer = CCDirector::sharedDirector()->getAccelerometer();
    if (enabled) {
        accelerometer->setDelegate(this);
    } else {
        accelerometer->removeDelegate(this);
    }
}

void CCLayer::setAccelerometerInterval(double interval) {
    CCAccelerometer* accelerometer = CCDirector::sharedDirector()->getAccelerometer();
    if (m_bAccelerometerEnabled && m_bRunning && accelerometer->getDelegate() == this) {
        accelerometer->setAccelerometerInterval(static_cast<float>(interval));
    }
}

void CCLayer::registerScriptAccelerateHandler(int nHandler) {
    unregisterScriptAccelerateHandler();
    m_pScriptAccelerateHandlerEntry = CCScriptHandlerEntry::create(nHandler);
    m_pScriptAccelerateHandlerEntry->retain();
}

void CCLayer::unregisterScriptAccelerateHandler() { CC_SAFE_RELEASE_NULL(m_pScriptAccelerateHandlerEntry); }

void CCLayer::didAccelerate(CCAcceleration* pAccelerationValue) {
    CCScriptEngineProtocol* engine =
        m_pScriptAccelerateHandlerEntry ? m_pScriptAccelerateHandlerEntry->getHandlerRef().engine() : nullptr;
    if (!engine || !pAccelerationValue) return;
    retain();
    engine->executeAccelerometerEvent(this, pAccelerationValue);
    release();
}

// ---- CCLayerRGBA ----

CCLayerRGBA::CCLayerRGBA() = default;

CCLayerRGBA::~CCLayerRGBA() = default;

bool CCLayerRGBA::init() {
    if (!CCLayer::init()) return false;
    _displayedOpacity = _realOpacity = 255;
    _displayedColor = _realColor = ccWHITE;
    _cascadeOpacityEnabled = _cascadeColorEnabled = false;
    return true;
}

void CCLayerRGBA::setOpacity(GLubyte opacity) {
    _realOpacity = opacity;
    updateDisplayedOpacity(_cascadeOpacityEnabled ? rgba::parentOpacity(this) : 255);
}

void CCLayerRGBA::updateDisplayedOpacity(GLubyte parentOpacity) {
    rgba::updateOpacity(this, _realOpacity, parentOpacity, &_displayedOpacity, _cascadeOpacityEnabled);
}

void CCLayerRGBA::setColor(const ccColor3B& color) {
    _realColor = color;
    updateDisplayedColor(_cascadeColorEnabled ? rgba::parentColor(this) : ccWHITE);
}

void CCLayerRGBA::updateDisplayedColor(const ccColor3B& parentColor) {
    rgba::updateColor(this, _realColor, parentColor, &_displayedColor, _cascadeColorEnabled);
}

// ---- CCLayerColor ----

CCLayerColor::CCLayerColor() : m_tBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA} {
    for (ccVertex2F& v : m_pSquareVertices) v = vertex2(0, 0);
    for (ccColor4F& c : m_pSquareColors) c = ccc4f(0, 0, 0, 0);
}

CCLayerColor::~CCLayerColor() = default;

CCLayerColor* CCLayerColor::create(const ccColor4B& color) {
    CCLayerColor* layer = new CCLayerColor();
    return ccAutoreleased(layer, layer->initWithColor(color));
}

CCLayerColor* CCLayerColor::create(const ccColor4B& color, GLfloat width, GLfloat height) {
    CCLayerColor* layer = new CCLayerColor();
    return ccAutoreleased(layer, layer->initWithColor(color, width, height));
}

bool CCLayerColor::init() {
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    return initWithColor(ccc4(0, 0, 0, 0), s.width, s.height);
}

bool CCLayerColor::initWithColor(const ccColor4B& color) {
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    return initWithColor(color, s.width, s.height);
}

bool CCLayerColor::initWithColor(const ccColor4B& color, GLfloat width, GLfloat height) {
    if (!CCLayerRGBA::init()) return false;
    m_tBlendFunc = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    _displayedColor = _realColor = ccc3(color.r, color.g, color.b);
    _displayedOpacity = _realOpacity = color.a;
    for (ccVertex2F& v : m_pSquareVertices) v = vertex2(0, 0);
    updateColor();
    setContentSize(CCSize(width, height));
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionColor));
    return true;
}

void CCLayerColor::setContentSize(const CCSize& size) {
    m_pSquareVertices[1].x = size.width;
    m_pSquareVertices[2].y = size.height;
    m_pSquareVertices[3].x = size.width;
    m_pSquareVertices[3].y = size.height;
    CCLayerRGBA::setContentSize(size);
}

void CCLayerColor::changeWidthAndHeight(GLfloat w, GLfloat h) { setContentSize(CCSize(w, h)); }

void CCLayerColor::changeWidth(GLfloat w) { setContentSize(CCSize(w, m_obContentSize.height)); }

void CCLayerColor::changeHeight(GLfloat h) { setContentSize(CCSize(m_obContentSize.width, h)); }

void CCLayerColor::updateColor() {
    const ccColor4F c = ccc4f(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                              _displayedOpacity / 255.0f);
    for (ccColor4F& corner : m_pSquareColors) corner = c;
}

void CCLayerColor::draw() {
    CCGLProgram* program = getShaderProgram();
    if (!program) return;
    program->use();
    program->setUniformsForBuiltins();
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    ccGLDrawColoredQuad(m_pSquareVertices, m_pSquareColors);
}

void CCLayerColor::setColor(const ccColor3B& color) {
    CCLayerRGBA::setColor(color);
    updateColor();
}

void CCLayerColor::setOpacity(GLubyte opacity) {
    CCLayerRGBA::setOpacity(opacity);
    updateColor();
}

void CCLayerColor::updateDisplayedColor(const ccColor3B& parentColor) {
    CCLayerRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void CCLayerColor::updateDisplayedOpacity(GLubyte parentOpacity) {
    CCLayerRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

// ---- CCLayerGradient ----

CCLayerGradient* CCLayerGradient::create(const ccColor4B& start, const ccColor4B& end) {
    CCLayerGradient* layer = new CCLayerGradient();
    return ccAutoreleased(layer, layer->initWithColor(start, end));
}

CCLayerGradient* CCLayerGradient::create(const ccColor4B& start, const ccColor4B& end, const CCPoint& v) {
    CCLayerGradient* layer = new CCLayerGradient();
    return ccAutoreleased(layer, layer->initWithColor(start, end, v));
}

bool CCLayerGradient::init() { return initWithColor(ccc4(0, 0, 0, 255), ccc4(0, 0, 0, 255)); }

bool CCLayerGradient::initWithColor(const ccColor4B& start, const ccColor4B& end) {
    return initWithColor(start, end, CCPoint(0, -1));
}

bool CCLayerGradient::initWithColor(const ccColor4B& start, const ccColor4B& end, const CCPoint& v) {
    m_endColor = ccc3(end.r, end.g, end.b);
    m_cEndOpacity = end.a;
    m_cStartOpacity = start.a;
    m_AlongVector = v;
    m_bCompressedInterpolation = true;
    return CCLayerColor::initWithColor(ccc4(start.r, start.g, start.b, 255));
}

void CCLayerGradient::setEndColor(const ccColor3B& color) {
    m_endColor = color;
    updateColor();
}

void CCLayerGradient::setStartOpacity(GLubyte o) {
    m_cStartOpacity = o;
    updateColor();
}

void CCLayerGradient::setEndOpacity(GLubyte o) {
    m_cEndOpacity = o;
    updateColor();
}

void CCLayerGradient::setVector(const CCPoint& var) {
    m_AlongVector = var;
    updateColor();
}

void CCLayerGradient::setCompressedInterpolation(bool bCompressedInterpolation) {
    m_bCompressedInterpolation = bCompressedInterpolation;
    updateColor();
}

void CCLayerGradient::updateColor() {
    CCLayerColor::updateColor();
    const float h = m_AlongVector.getLength();
    if (h == 0 || !std::isfinite(h)) return;
    const float c = std::sqrt(2.0f);
    CCPoint u(m_AlongVector.x / h, m_AlongVector.y / h);
    if (m_bCompressedInterpolation) {
        const float h2 = 1 / (std::fabs(u.x) + std::fabs(u.y));
        u = u * (h2 * c);
    }
    const float opacity = _displayedOpacity / 255.0f;
    const ccColor4F S = ccc4f(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                              m_cStartOpacity * opacity / 255.0f);
    const ccColor4F E =
        ccc4f(m_endColor.r / 255.0f, m_endColor.g / 255.0f, m_endColor.b / 255.0f, m_cEndOpacity * opacity / 255.0f);
    // Corners (x, y) at -1 or 1: bottom left, bottom right, top left, top right.
    const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        const float f = (c - corners[i][0] * u.x - corners[i][1] * u.y) / (2.0f * c);
        m_pSquareColors[i] =
            ccc4f(E.r + (S.r - E.r) * f, E.g + (S.g - E.g) * f, E.b + (S.b - E.b) * f, E.a + (S.a - E.a) * f);
    }
}

}  // namespace cocos2d
