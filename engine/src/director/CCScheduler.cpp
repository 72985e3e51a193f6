#include "engine/CCScheduler.h"

#include <algorithm>

#include "engine/CCScriptSupport.h"

namespace cocos2d {

// ---- CCTimer ----

CCTimer* CCTimer::timerWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector) {
    return timerWithTarget(pTarget, pfnSelector, 0);
}

CCTimer* CCTimer::timerWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector, float fSeconds) {
    CCTimer* timer = new CCTimer();
    timer->initWithTarget(pTarget, pfnSelector, fSeconds, kCCRepeatForever, 0);
    timer->autorelease();
    return timer;
}

CCTimer* CCTimer::timerWithScriptHandler(int nHandler, float fSeconds) {
    CCTimer* timer = new CCTimer();
    timer->initWithScriptHandler(nHandler, fSeconds);
    timer->autorelease();
    return timer;
}

bool CCTimer::initWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector) {
    return initWithTarget(pTarget, pfnSelector, 0, kCCRepeatForever, 0);
}

bool CCTimer::initWithTarget(CCObject* pTarget, SEL_SCHEDULE pfnSelector, float fSeconds, unsigned int nRepeat,
                             float fDelay) {
    m_pTarget = pTarget;
    m_pfnSelector = pfnSelector;
    m_fElapsed = -1;
    m_fInterval = fSeconds;
    m_fDelay = fDelay;
    m_bUseDelay = fDelay > 0.0f;
    m_uRepeat = nRepeat;
    m_bRunForever = nRepeat == kCCRepeatForever;
    m_uTimesExecuted = 0;
    return true;
}

bool CCTimer::initWithScriptHandler(int nHandler, float fSeconds) {
    m_scriptHandler.reset(nHandler);
    m_fElapsed = -1;
    m_fInterval = fSeconds;
    m_bRunForever = true;
    m_bUseDelay = false;
    return true;
}

void CCTimer::fire(float elapsed) {
    if (m_pTarget && m_pfnSelector) {
        (m_pTarget->*m_pfnSelector)(elapsed);
    }
    m_scriptHandler.executeSchedule(elapsed);
}

bool CCTimer::advance(float dt) {
    if (m_fElapsed == -1) {
        // The first tick after scheduling only starts the clock.
        m_fElapsed = 0;
        m_uTimesExecuted = 0;
        return false;
    }
    m_fElapsed += dt;
    if (m_bRunForever && !m_bUseDelay) {
        if (m_fElapsed >= m_fInterval) {
            const float elapsed = m_fElapsed;
            m_fElapsed = 0;
            fire(elapsed);
        }
        return false;
    }
    if (m_bUseDelay) {
        if (m_fElapsed >= m_fDelay) {
            const float elapsed = m_fElapsed;
            m_fElapsed -= m_fDelay;
            ++m_uTimesExecuted;
            m_bUseDelay = false;
            fire(elapsed);
        }
    } else if (m_fElapsed >= m_fInterval) {
        const float elapsed = m_fElapsed;
        m_fElapsed = 0;
        ++m_uTimesExecuted;
        fire(elapsed);
    }
    return !m_bRunForever && m_uTimesExecuted > m_uRepeat;
}

// ---- script handler entries ----

namespace {
int s_nNextEntryId = 0;
}

CCScriptHandlerEntry::CCScriptHandlerEntry(int nHandler) : m_handler(nHandler), m_nEntryId(++s_nNextEntryId) {}

CCScriptHandlerEntry* CCScriptHandlerEntry::create(int nHandler) {
    CCScriptHandlerEntry* entry = new CCScriptHandlerEntry(nHandler);
    entry->autorelease();
    return entry;
}

CCScriptHandlerEntry::~CCScriptHandlerEntry() = default;

CCSchedulerScriptHandlerEntry::CCSchedulerScriptHandlerEntry(int nHandler) : CCScriptHandlerEntry(nHandler) {}

CCSchedulerScriptHandlerEntry* CCSchedulerScriptHandlerEntry::create(int nHandler, float fInterval, bool bPaused) {
    CCSchedulerScriptHandlerEntry* entry = new CCSchedulerScriptHandlerEntry(nHandler);
    entry->init(fInterval, bPaused);
    entry->autorelease();
    return entry;
}

bool CCSchedulerScriptHandlerEntry::init(float fInterval, bool bPaused) {
    m_pTimer = new CCTimer();
    m_pTimer->initWithTarget(this, schedule_selector(CCSchedulerScriptHandlerEntry::fire), fInterval, kCCRepeatForever,
                             0);
    m_bPaused = bPaused;
    return true;
}

void CCSchedulerScriptHandlerEntry::fire(float dt) { m_handler.executeSchedule(dt); }

CCSchedulerScriptHandlerEntry::~CCSchedulerScriptHandlerEntry() {
    // Someone else may still hold the timer: it must not call back here.
    if (m_pTimer) m_pTimer->initWithTarget(nullptr, nullptr);
    CC_SAFE_RELEASE(m_pTimer);
}

CCTouchScriptHandlerEntry::CCTouchScriptHandlerEntry(int nHandler) : CCScriptHandlerEntry(nHandler) {}

CCTouchScriptHandlerEntry::~CCTouchScriptHandlerEntry() = default;

CCTouchScriptHandlerEntry* CCTouchScriptHandlerEntry::create(int nHandler, bool bIsMultiTouches, int nPriority,
                                                             bool bSwallowsTouches) {
    CCTouchScriptHandlerEntry* entry = new CCTouchScriptHandlerEntry(nHandler);
    entry->m_bIsMultiTouches = bIsMultiTouches;
    entry->m_nPriority = nPriority;
    entry->m_bSwallowsTouches = bSwallowsTouches;
    entry->autorelease();
    return entry;
}

// ---- CCScheduler ----

CCScheduler::CCScheduler() = default;

CCScheduler::~CCScheduler() {
    unscheduleAll();
    flushPendingReleases();
}

void CCScheduler::holdTarget(CCObject* pTarget) { pTarget->retain(); }

void CCScheduler::dropTarget(CCObject* pTarget) {
    if (m_nUpdateDepth > 0) {
        m_pendingReleases.push_back(pTarget);
    } else {
        pTarget->release();
    }
}

void CCScheduler::dropTimer(const std::shared_ptr<TimerEntry>& entry) {
    entry->removed = true;
    if (m_nUpdateDepth > 0) {
        m_pendingTimerReleases.push_back(entry->timer);
    } else {
        entry->timer->release();
    }
}

void CCScheduler::flushPendingReleases() {
    while (!m_pendingReleases.empty() || !m_pendingTimerReleases.empty()) {
        std::vector<CCTimer*> timers;
        timers.swap(m_pendingTimerReleases);
        for (CCTimer* t : timers) {
            t->release();
        }
        std::vector<CCObject*> targets;
        targets.swap(m_pendingReleases);
        for (CCObject* t : targets) {
            t->release();
        }
    }
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval, bool bPaused) {
    scheduleSelector(pfnSelector, pTarget, fInterval, kCCRepeatForever, 0.0f, bPaused);
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget, float fInterval, unsigned int repeat,
                                   float delay, bool bPaused) {
    if (!pfnSelector || !pTarget) {
        return;
    }
    std::shared_ptr<TargetTimers> list;
    for (const auto& tt : m_timerTargets) {
        if (tt->target == pTarget) {
            list = tt;
            break;
        }
    }
    if (!list) {
        list = std::make_shared<TargetTimers>();
        list->target = pTarget;
        list->paused = bPaused;
        holdTarget(pTarget);
        m_timerTargets.push_back(list);
    }
    for (const auto& te : list->timers) {
        if (!te->removed && te->timer->getSelector() == pfnSelector) {
            te->timer->setInterval(fInterval);
            return;
        }
    }
    CCTimer* timer = new CCTimer();
    timer->initWithTarget(pTarget, pfnSelector, fInterval, repeat, delay);
    list->timers.push_back(std::make_shared<TimerEntry>(TimerEntry{timer, false}));
}

void CCScheduler::scheduleUpdateForTarget(CCObject* pTarget, int nPriority, bool bPaused) {
    if (!pTarget) {
        return;
    }
    for (const auto& e : m_updates) {
        if (e->target == pTarget) {
            return;
        }
    }
    auto entry = std::make_shared<UpdateEntry>(UpdateEntry{pTarget, nPriority, bPaused, false});
    auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), nPriority,
                                [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
    m_updates.insert(pos, entry);
    holdTarget(pTarget);
}

void CCScheduler::unscheduleSelector(SEL_SCHEDULE pfnSelector, CCObject* pTarget) {
    if (!pfnSelector || !pTarget) {
        return;
    }
    for (auto it = m_timerTargets.begin(); it != m_timerTargets.end(); ++it) {
        std::shared_ptr<TargetTimers> list = *it;
        if (list->target != pTarget) {
            continue;
        }
        for (auto te = list->timers.begin(); te != list->timers.end(); ++te) {
            if ((*te)->timer->getSelector() == pfnSelector) {
                std::shared_ptr<TimerEntry> entry = *te;
                list->timers.erase(te);
                dropTimer(entry);
                break;
            }
        }
        if (list->timers.empty()) {
            m_timerTargets.erase(it);
            dropTarget(pTarget);
        }
        return;
    }
}

void CCScheduler::removeTimersOf(const CCObject* pTarget) {
    for (auto it = m_timerTargets.begin(); it != m_timerTargets.end(); ++it) {
        std::shared_ptr<TargetTimers> list = *it;
        if (list->target != pTarget) {
            continue;
        }
        std::vector<std::shared_ptr<TimerEntry>> timers;
        timers.swap(list->timers);
        m_timerTargets.erase(it);
        for (const auto& te : timers) {
            dropTimer(te);
        }
        dropTarget(list->target);
        return;
    }
}

void CCScheduler::unscheduleUpdateForTarget(const CCObject* pTarget) {
    for (auto it = m_updates.begin(); it != m_updates.end(); ++it) {
        if ((*it)->target == pTarget) {
            std::shared_ptr<UpdateEntry> entry = *it;
            entry->removed = true;
            m_updates.erase(it);
            dropTarget(entry->target);
            return;
        }
    }
}

void CCScheduler::unscheduleAllForTarget(CCObject* pTarget) {
    if (!pTarget) {
        return;
    }
    removeTimersOf(pTarget);
    unscheduleUpdateForTarget(pTarget);
}

void CCScheduler::unscheduleAll() { unscheduleAllWithMinPriority(kCCPrioritySystem); }

void CCScheduler::unscheduleAllWithMinPriority(int nMinPriority) {
    while (!m_timerTargets.empty()) {
        removeTimersOf(m_timerTargets.front()->target);
    }
    std::vector<std::shared_ptr<UpdateEntry>> updates = m_updates;
    for (const auto& e : updates) {
        if (e->priority >= nMinPriority) {
            unscheduleUpdateForTarget(e->target);
        }
    }
    for (CCSchedulerScriptHandlerEntry* entry : m_scriptEntries) {
        entry->markedForDeletion();
    }
    if (m_nUpdateDepth == 0) {
        std::vector<CCSchedulerScriptHandlerEntry*> entries;
        entries.swap(m_scriptEntries);
        for (CCSchedulerScriptHandlerEntry* entry : entries) {
            entry->release();
        }
    }
}

unsigned int CCScheduler::scheduleScriptFunc(unsigned int nHandler, float fInterval, bool bPaused) {
    CCSchedulerScriptHandlerEntry* entry =
        CCSchedulerScriptHandlerEntry::create(static_cast<int>(nHandler), fInterval, bPaused);
    entry->retain();
    m_scriptEntries.push_back(entry);
    return static_cast<unsigned int>(entry->getEntryId());
}

void CCScheduler::unscheduleScriptEntry(unsigned int uScheduleScriptEntryID) {
    for (auto it = m_scriptEntries.begin(); it != m_scriptEntries.end(); ++it) {
        CCSchedulerScriptHandlerEntry* entry = *it;
        if (static_cast<unsigned int>(entry->getEntryId()) == uScheduleScriptEntryID) {
            entry->markedForDeletion();
            if (m_nUpdateDepth == 0) {
                m_scriptEntries.erase(it);
                entry->release();
            }
            return;
        }
    }
}

void CCScheduler::pauseTarget(CCObject* pTarget) {
    for (const auto& e : m_updates) {
        if (e->target == pTarget) {
            e->paused = true;
        }
    }
    for (const auto& tt : m_timerTargets) {
        if (tt->target == pTarget) {
            tt->paused = true;
        }
    }
}

void CCScheduler::resumeTarget(CCObject* pTarget) {
    for (const auto& e : m_updates) {
        if (e->target == pTarget) {
            e->paused = false;
        }
    }
    for (const auto& tt : m_timerTargets) {
        if (tt->target == pTarget) {
            tt->paused = false;
        }
    }
}

bool CCScheduler::isTargetPaused(CCObject* pTarget) {
    for (const auto& tt : m_timerTargets) {
        if (tt->target == pTarget) {
            return tt->paused;
        }
    }
    for (const auto& e : m_updates) {
        if (e->target == pTarget) {
            return e->paused;
        }
    }
    return false;
}

bool CCScheduler::isScheduledForUpdate(const CCObject* pTarget) const {
    for (const auto& e : m_updates) {
        if (e->target == pTarget) {
            return true;
        }
    }
    return false;
}

bool CCScheduler::isScheduled(SEL_SCHEDULE pfnSelector, const CCObject* pTarget) const {
    for (const auto& tt : m_timerTargets) {
        if (tt->target != pTarget) {
            continue;
        }
        for (const auto& te : tt->timers) {
            if (!te->removed && te->timer->getSelector() == pfnSelector) {
                return true;
            }
        }
    }
    return false;
}

unsigned int CCScheduler::scriptEntryCount() const {
    unsigned int n = 0;
    for (CCSchedulerScriptHandlerEntry* entry : m_scriptEntries) {
        if (!entry->isMarkedForDeletion()) {
            ++n;
        }
    }
    return n;
}

void CCScheduler::update(float dt) {
    ++m_nUpdateDepth;
    if (m_fTimeScale != 1.0f) {
        dt *= m_fTimeScale;
    }

    // Updates in priority order; the snapshot keeps removed entries alive and
    // their flag tells the loop to skip them.
    const std::vector<std::shared_ptr<UpdateEntry>> updates = m_updates;
    for (const auto& e : updates) {
        if (!e->removed && !e->paused) {
            e->target->update(dt);
        }
    }

    const std::vector<std::shared_ptr<TargetTimers>> targets = m_timerTargets;
    for (const auto& list : targets) {
        if (list->paused) {
            continue;
        }
        const std::vector<std::shared_ptr<TimerEntry>> timers = list->timers;
        for (const auto& te : timers) {
            if (te->removed) {
                continue;
            }
            const bool spent = te->timer->advance(dt);
            if (spent && !te->removed) {
                unscheduleSelector(te->timer->getSelector(), list->target);
            }
        }
    }

    const std::vector<CCSchedulerScriptHandlerEntry*> scripts = m_scriptEntries;
    for (CCSchedulerScriptHandlerEntry* entry : scripts) {
        if (!entry->isMarkedForDeletion() && !entry->isPaused()) {
            entry->getTimer()->advance(dt);
        }
    }

    --m_nUpdateDepth;
    if (m_nUpdateDepth == 0) {
        for (auto it = m_scriptEntries.begin(); it != m_scriptEntries.end();) {
            if ((*it)->isMarkedForDeletion()) {
                CCSchedulerScriptHandlerEntry* entry = *it;
                it = m_scriptEntries.erase(it);
                entry->release();
            } else {
                ++it;
            }
        }
        flushPendingReleases();
    }
}

}  // namespace cocos2d
