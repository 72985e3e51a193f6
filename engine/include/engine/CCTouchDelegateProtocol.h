// What receives touches. A targeted delegate gets the touches one at a time
// and claims a touch by answering true to ccTouchBegan; the later phases of
// that touch come to it alone. A standard delegate gets every phase of the
// touches in sets.
#pragma once

namespace cocos2d {

class CCTouch;
class CCEvent;
class CCSet;

class CCTouchDelegate {
public:
    CCTouchDelegate() = default;
    virtual ~CCTouchDelegate() = default;

    virtual bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) {
        (void)pTouch;
        (void)pEvent;
        return false;
    }
    virtual void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) {
        (void)pTouch;
        (void)pEvent;
    }
    virtual void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) {
        (void)pTouch;
        (void)pEvent;
    }
    virtual void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) {
        (void)pTouch;
        (void)pEvent;
    }

    virtual void ccTouchesBegan(CCSet* pTouches, CCEvent* pEvent) {
        (void)pTouches;
        (void)pEvent;
    }
    virtual void ccTouchesMoved(CCSet* pTouches, CCEvent* pEvent) {
        (void)pTouches;
        (void)pEvent;
    }
    virtual void ccTouchesEnded(CCSet* pTouches, CCEvent* pEvent) {
        (void)pTouches;
        (void)pEvent;
    }
    virtual void ccTouchesCancelled(CCSet* pTouches, CCEvent* pEvent) {
        (void)pTouches;
        (void)pEvent;
    }
};

class CCTargetedTouchDelegate : public CCTouchDelegate {};

class CCStandardTouchDelegate : public CCTouchDelegate {};

}  // namespace cocos2d
