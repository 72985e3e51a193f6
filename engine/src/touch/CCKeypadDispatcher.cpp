#include "engine/CCKeypadDispatcher.h"

#include <algorithm>

#include "engine/CCKeypadDelegate.h"

namespace cocos2d {

namespace {

CCObject* objectOf(CCKeypadDelegate* pDelegate) { return dynamic_cast<CCObject*>(pDelegate); }

}  // namespace

CCKeypadDispatcher::~CCKeypadDispatcher() {
    for (const Entry& e : m_delegates) {
        if (CCObject* o = objectOf(e.delegate)) o->release();
    }
    for (CCKeypadDelegate* d : m_toAdd) {
        if (CCObject* o = objectOf(d)) o->release();
    }
}

unsigned int CCKeypadDispatcher::delegateCount() const {
    return static_cast<unsigned int>(
        std::count_if(m_delegates.begin(), m_delegates.end(), [](const Entry& e) { return !e.removed; }));
}

void CCKeypadDispatcher::addDelegate(CCKeypadDelegate* pDelegate) {
    if (!pDelegate) return;
    if (!m_nLocked) {
        forceAddDelegate(pDelegate);
        return;
    }
    if (std::find(m_toAdd.begin(), m_toAdd.end(), pDelegate) != m_toAdd.end()) return;
    if (CCObject* o = objectOf(pDelegate)) o->retain();
    m_toAdd.push_back(pDelegate);
}

void CCKeypadDispatcher::removeDelegate(CCKeypadDelegate* pDelegate) {
    if (!pDelegate) return;
    // A pending add is dropped; a registered delegate is marked at once so
    // the dispatch in progress passes it over, and goes when it ends.
    auto pending = std::find(m_toAdd.begin(), m_toAdd.end(), pDelegate);
    if (pending != m_toAdd.end()) {
        m_toAdd.erase(pending);
        if (CCObject* o = objectOf(pDelegate)) o->release();
    }
    if (!m_nLocked) {
        forceRemoveDelegate(pDelegate);
        return;
    }
    for (Entry& e : m_delegates) {
        if (e.delegate == pDelegate) e.removed = true;
    }
}

void CCKeypadDispatcher::forceAddDelegate(CCKeypadDelegate* pDelegate) {
    if (!pDelegate) return;
    for (Entry& e : m_delegates) {
        if (e.delegate == pDelegate) {
            e.removed = false;
            return;
        }
    }
    if (CCObject* o = objectOf(pDelegate)) o->retain();
    m_delegates.push_back(Entry{pDelegate, false});
}

void CCKeypadDispatcher::forceRemoveDelegate(CCKeypadDelegate* pDelegate) {
    if (m_nLocked) {
        removeDelegate(pDelegate);
        return;
    }
    auto it = std::find_if(m_delegates.begin(), m_delegates.end(),
                           [pDelegate](const Entry& e) { return e.delegate == pDelegate; });
    if (it == m_delegates.end()) return;
    m_delegates.erase(it);
    if (CCObject* o = objectOf(pDelegate)) o->release();
}

void CCKeypadDispatcher::removeAllDelegates() {
    for (const Entry& e : std::vector<Entry>(m_delegates)) removeDelegate(e.delegate);
    for (CCKeypadDelegate* d : std::vector<CCKeypadDelegate*>(m_toAdd)) removeDelegate(d);
}

bool CCKeypadDispatcher::dispatchKeypadMSG(ccKeypadMSGType nMsgType) {
    if (nMsgType != kTypeBackClicked && nMsgType != kTypeMenuClicked) return false;
    bool heard = false;
    ++m_nLocked;
    // By index: entries are only marked while locked, never erased.
    for (size_t i = 0; i < m_delegates.size(); ++i) {
        if (m_delegates[i].removed) continue;
        CCKeypadDelegate* d = m_delegates[i].delegate;
        CCObject* o = objectOf(d);
        if (o) o->retain();
        if (nMsgType == kTypeBackClicked) {
            d->keyBackClicked();
        } else {
            d->keyMenuClicked();
        }
        if (o) o->release();
        heard = true;
    }
    if (--m_nLocked) return heard;
    for (size_t i = 0; i < m_delegates.size();) {
        if (m_delegates[i].removed) {
            CCKeypadDelegate* d = m_delegates[i].delegate;
            m_delegates.erase(m_delegates.begin() + static_cast<long>(i));
            if (CCObject* o = objectOf(d)) o->release();
        } else {
            ++i;
        }
    }
    std::vector<CCKeypadDelegate*> adds;
    adds.swap(m_toAdd);
    for (CCKeypadDelegate* d : adds) {
        forceAddDelegate(d);
        if (CCObject* o = objectOf(d)) o->release();  // the pending list's hold
    }
    return heard;
}

}  // namespace cocos2d
