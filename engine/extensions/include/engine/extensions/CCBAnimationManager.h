// A .ccbi document's timelines: its sequences, each node's keyframes per
// sequence with their easings, the callback and sound channels, and the
// values the nodes had in the file. Running a sequence stops the document's
// nodes' actions, puts every animated property at its base or first value
// and runs its keyframes; at the end the completion callbacks run and a
// chained sequence follows.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/CCActionInstant.h"
#include "engine/CCNode.h"
#include "engine/CCScriptHandlerRef.h"
#include "engine/extensions/CCControl.h"

namespace cocos2d {

class CCArray;
class CCCallFunc;
class CCDictionary;
class CCSpriteFrame;

namespace extension {

// The format's easings between a keyframe and the next.
enum {
    kCCBKeyframeEasingInstant,
    kCCBKeyframeEasingLinear,
    kCCBKeyframeEasingCubicIn,
    kCCBKeyframeEasingCubicOut,
    kCCBKeyframeEasingCubicInOut,
    kCCBKeyframeEasingElasticIn,
    kCCBKeyframeEasingElasticOut,
    kCCBKeyframeEasingElasticInOut,
    kCCBKeyframeEasingBounceIn,
    kCCBKeyframeEasingBounceOut,
    kCCBKeyframeEasingBounceInOut,
    kCCBKeyframeEasingBackIn,
    kCCBKeyframeEasingBackOut,
    kCCBKeyframeEasingBackInOut,
};

// The value of an animated property at a keyframe.
struct CCBAnimatedValue {
    float x = 0, y = 0;  // a position, a scale, a skew; x alone for degrees and bytes
    ccColor3B color{0, 0, 0};
    bool flag = false;
    CCSpriteFrame* frame = nullptr;  // retained by the manager's keyframe
};

struct CCBKeyframe {
    float time = 0;
    int easing = kCCBKeyframeEasingLinear;
    float easingOpt = 0;
    CCBAnimatedValue value;
};

// One property's keyframes in one sequence, in time order.
struct CCBSequenceProperty {
    std::string name;
    int type = 0;  // the format's property type id
    std::vector<CCBKeyframe> keyframes;
};

// A callback or sound keyframe.
struct CCBChannelKeyframe {
    float time = 0;
    std::string name;  // a selector or a sound file
    int target = 0;    // callbacks: 1 the document's root, 2 the owner
    float pitch = 1, pan = 0, gain = 1;
};

class CCBSequence : public CCObject {
public:
    float getDuration() const { return m_fDuration; }
    const char* getName() const { return m_name.c_str(); }
    int getSequenceId() const { return m_nSequenceId; }
    int getChainedSequenceId() const { return m_nChainedSequenceId; }

    float m_fDuration = 0;
    std::string m_name;
    int m_nSequenceId = 0;
    int m_nChainedSequenceId = -1;
    std::vector<CCBChannelKeyframe> m_callbacks;
    std::vector<CCBChannelKeyframe> m_sounds;
};

class CCBAnimationManagerDelegate {
public:
    virtual ~CCBAnimationManagerDelegate() = default;
    virtual void completedAnimationSequenceNamed(const char* name) = 0;
};

class CCBAnimationManager : public CCObject {
public:
    CCBAnimationManager();
    ~CCBAnimationManager() override;
    static CCBAnimationManager* create();

    CCArray* getSequences() { return m_pSequences; }
    CCBSequence* getSequence(int nSequenceId);
    int getSequenceId(const char* pSequenceName);
    int getAutoPlaySequenceId() const { return m_nAutoPlaySequenceId; }
    void setAutoPlaySequenceId(int id) { m_nAutoPlaySequenceId = id; }
    CCNode* getRootNode() { return m_pRootNode; }
    void setRootNode(CCNode* pRootNode) { m_pRootNode = pRootNode; }
    const CCSize& getRootContainerSize() const { return m_rootContainerSize; }
    void setRootContainerSize(const CCSize& size) { m_rootContainerSize = size; }
    // The size relative positions of a node refer to: its parent's, or the
    // root container's for the root.
    CCSize getContainerSize(CCNode* pNode);

    void setDocumentControllerName(const std::string& name) { m_documentControllerName = name; }
    std::string getDocumentControllerName() const { return m_documentControllerName; }
    void addDocumentCallbackNode(CCNode* node);
    void addDocumentCallbackName(const std::string& name);
    void addDocumentCallbackControlEvents(CCControlEvent eventType);
    void addDocumentOutletNode(CCNode* node);
    void addDocumentOutletName(const std::string& name);
    CCArray* getDocumentCallbackNames() { return m_pDocCallbackNames; }
    CCArray* getDocumentCallbackNodes() { return nodeArray(m_docCallbackNodes); }
    CCArray* getDocumentCallbackControlEvents() { return m_pDocCallbackEvents; }
    CCArray* getDocumentOutletNames() { return m_pDocOutletNames; }
    CCArray* getDocumentOutletNodes() { return nodeArray(m_docOutletNodes); }
    // The callback channels' "target:name" keys (target 1 root, 2 owner).
    CCArray* getKeyframeCallbacks() { return m_pKeyframeCallbacks; }
    // The call a callback keyframe "target:name" makes.
    void setCallFuncForLuaCallbackNamed(CCCallFunc* pCallFunc, const std::string& callbackNamed);

    void runAnimationsForSequenceNamed(const char* pName);
    void runAnimationsForSequenceNamedTweenDuration(const char* pName, float fTweenDuration);
    void runAnimationsForSequenceIdTweenDuration(int nSeqId, float fTweenDuration);
    // Null when no sequence runs.
    const char* getRunningSequenceName();
    std::string getLastCompletedSequenceName() const { return m_lastCompletedSequenceName; }
    float getSequenceDuration(const char* pSequenceName);

    CCBAnimationManagerDelegate* getDelegate() { return m_pDelegate; }
    void setDelegate(CCBAnimationManagerDelegate* pDelegate) { m_pDelegate = pDelegate; }
    // Called after each sequence completes (target not retained).
    void setAnimationCompletedCallback(CCObject* target, SEL_CallFunc callbackFunc);
    // A script function called with the completed sequence's name.
    void registerScriptHandler(int nHandler) { m_scriptHandler.reset(nHandler); }
    void unregisterScriptHandler() { m_scriptHandler.reset(); }

    // What the reader fills in.
    void addSequence(CCBSequence* pSequence);
    void addNodeSequence(CCNode* pNode, int nSequenceId, CCBSequenceProperty property);
    void setBaseValue(CCNode* pNode, const char* pName, const CCBAnimatedValue& value, int type, int subType);
    bool hasAnimations() const { return !m_nodes.empty(); }
    // The node's present values stand for those the file did not give.
    void captureBaseValues(CCNode* pNode);
    // A nested file's root takes its placeholder's keyframes.
    void moveNode(CCNode* from, CCNode* to);
    void addKeyframeCallback(const std::string& key);

    // The end of the running sequence; the action scheduled for it calls this.
    void sequenceCompleted();
    void playChannelKeyframe(const CCBChannelKeyframe& keyframe, bool sound);

private:
    struct BaseValue {
        CCBAnimatedValue value;
        int type = 0;
        int subType = 0;  // a position's or a scale's type in the file
    };
    struct NodeEntry {
        std::map<int, std::vector<CCBSequenceProperty>> sequences;
        std::map<std::string, BaseValue> baseValues;
        bool retained = false;  // every node but the root
    };
    CCFiniteTimeAction* actionFor(CCNode* pNode, const CCBSequenceProperty& property, float tween,
                                  const BaseValue* base);
    CCActionInterval* eased(CCActionInterval* action, int easing, float opt);
    NodeEntry& entryFor(CCNode* pNode);
    void holdNode(std::vector<CCNode*>& list, CCNode* node);
    // An autoreleased array of the nodes.
    static CCArray* nodeArray(const std::vector<CCNode*>& list);

    CCArray* m_pSequences = nullptr;
    std::map<CCNode*, NodeEntry> m_nodes;  // nodes other than the root retained
    int m_nAutoPlaySequenceId = -1;
    CCNode* m_pRootNode = nullptr;  // holds the manager as its user object
    CCSize m_rootContainerSize;
    CCBSequence* m_pRunningSequence = nullptr;  // retained
    std::string m_lastCompletedSequenceName;
    std::string m_documentControllerName;
    CCArray* m_pDocCallbackNames = nullptr;
    std::vector<CCNode*> m_docCallbackNodes;  // retained but for the root
    CCArray* m_pDocCallbackEvents = nullptr;
    CCArray* m_pDocOutletNames = nullptr;
    std::vector<CCNode*> m_docOutletNodes;  // retained but for the root
    CCArray* m_pKeyframeCallbacks = nullptr;
    std::map<std::string, CCCallFunc*> m_callFuncs;  // retained
    CCBAnimationManagerDelegate* m_pDelegate = nullptr;
    CCObject* m_pCompletedTarget = nullptr;
    SEL_CallFunc m_pCompletedFunc = nullptr;
    CCScriptHandlerRef m_scriptHandler;
};

}  // namespace extension
}  // namespace cocos2d
