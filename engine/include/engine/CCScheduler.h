// Calls targets back on the main loop: a per-frame update(dt) ordered by
// priority, selectors at intervals, and scheduled script functions.
//
// The scheduler retains every target it holds and releases it once nothing is
// scheduled for it any more; a target unscheduled from inside its own callback
// is released after the callback returns. Callbacks may schedule and
// unschedule anything, themselves included.
#pragma once

#include <climits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/CCObject.h"
#include "engine/CCScriptHandlerRef.h"

namespace cocos2d {

#define kCCRepeatForever (UINT_MAX - 1)

enum {
    kCCPrioritySystem = INT_MIN,
    kCCPriorityNonSystemMin = kCCPrioritySystem + 1,
};

// A selector (or script function) fired at an interval. A timer made with a
// script handler holds it, and releases it when it goes.
class CCTimer : public CCObject {
public:
    CCTimer() = default;
    static CCTimer* timerWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector);
    static CCTimer* timerWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector, float fSeconds);
    static CCTimer* timerWithScriptHandler(int nHandler, float fSeconds);

    bool initWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector);
    bool initWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector, float fSeconds, unsigned int nRepeat,
                        float fDelay);
    bool initWithScriptHandler(int nHandler, float fSeconds);

    float getInterval() const { return m_fInterval; }
    void setInterval(float fInterval) { m_fInterval = fInterval; }
    SEL_SCHEDULE getSelector() const { return m_pfnSelector; }
    CCObject* getTarget() const { return m_pTarget; }
    int getScriptHandler() const { return m_scriptHandler.get(); }

    // Advances by dt; fires the selector or script function when due. Returns
    // true when the timer has fired its last time (its repeats are spent).
    bool advance(float dt);
    void update(float dt) override { advance(dt); }

private:
    void fire(float elapsed);

    CCObject* m_pTarget = nullptr;
    float m_fElapsed = -1;
    bool m_bRunForever = true;
    bool m_bUseDelay = false;
    unsigned int m_uTimesExecuted = 0;
    unsigned int m_uRepeat = 0;
    float m_fDelay = 0;
    float m_fInterval = 0;
    SEL_SCHEDULE m_pfnSelector = nullptr;
    CCScriptHandlerRef m_scriptHandler;
};

class CCSchedulerScriptHandlerEntry;

class CCScheduler : public CCObject {
public:
    CCScheduler();
    ~CCScheduler() override;

    float getTimeScale() const { return m_fTimeScale; }
    void setTimeScale(float fTimeScale) { m_fTimeScale = fTimeScale; }

    // One tick: updates by priority (negative, zero, positive), then selector
    // timers, then script functions. dt is scaled by the time scale.
    void update(float dt) override;

    // Fires the selector every fInterval seconds (every frame for 0), repeat
    // + 1 times (kCCRepeatForever: until unscheduled), after delay. Scheduling
    // a selector already scheduled for the target only changes its interval.
    void scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval, unsigned int repeat,
                          float delay, bool bPaused);
    void scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval, bool bPaused);
    // Calls pTarget->update(dt) every frame; lower priorities run first.
    // A target already scheduled keeps its first priority.
    void scheduleUpdateForTarget(CCObject* pTarget, int nPriority, bool bPaused);

    void unscheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget);
    void unscheduleUpdateForTarget(const CCObject* pTarget);
    void unscheduleAllForTarget(CCObject* pTarget);
    void unscheduleAll();
    void unscheduleAllWithMinPriority(int nMinPriority);

    // Schedules a script function; returns the entry id used to unschedule it.
    // The handler is released through the script engine when the entry goes.
    unsigned int scheduleScriptFunc(unsigned int nHandler, float fInterval, bool bPaused);
    void unscheduleScriptEntry(unsigned int uScheduleScriptEntryID);

    void pauseTarget(CCObject* pTarget);
    void resumeTarget(CCObject* pTarget);
    bool isTargetPaused(CCObject* pTarget);

    bool isScheduledForUpdate(const CCObject* pTarget) const;
    bool isScheduled(SEL_SCHEDULE pfnSelector, const CCObject* pTarget) const;
    unsigned int scriptEntryCount() const;

private:
    struct UpdateEntry {
        CCObject* target;
        int priority;
        bool paused;
        bool removed;
    };
    struct TimerEntry {
        CCTimer* timer;  // retained
        bool removed;
    };
    struct TargetTimers {
        CCObject* target;
        bool paused;
        std::vector<std::shared_ptr<TimerEntry>> timers;
    };

    void holdTarget(CCObject* pTarget);
    void dropTarget(CCObject* pTarget);
    void dropTimer(const std::shared_ptr<TimerEntry>& entry);
    void removeTimersOf(const CCObject* pTarget);
    void flushPendingReleases();

    float m_fTimeScale = 1.0f;
    std::vector<std::shared_ptr<UpdateEntry>> m_updates;  // by priority
    std::vector<std::shared_ptr<TargetTimers>> m_timerTargets;
    std::vector<CCSchedulerScriptHandlerEntry*> m_scriptEntries;  // retained
    std::vector<CCObject*> m_pendingReleases;
    std::vector<CCTimer*> m_pendingTimerReleases;
    int m_nUpdateDepth = 0;
};

}  // namespace cocos2d
