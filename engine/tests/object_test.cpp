#include <gtest/gtest.h>

#include <vector>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCObject.h"
#include "engine/CCScriptSupport.h"

using namespace cocos2d;

namespace {

// Counts its own destructions.
class Probe : public CCObject {
public:
    explicit Probe(int* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { ++*destroyed_; }

private:
    int* destroyed_;
};

class RecordingEngine : public CCScriptEngineProtocol {
public:
    explicit RecordingEngine(std::vector<int>* removed) : removed_(removed) {}
    ccScriptType getScriptType() override { return kScriptTypeLua; }
    void removeScriptObjectByCCObject(CCObject* pObj) override { removed_->push_back(pObj->m_nLuaID); }

private:
    std::vector<int>* removed_;
};

TEST(ObjectTest, StartsWithOneReferenceAndDiesAtZero) {
    int destroyed = 0;
    auto* p = new Probe(&destroyed);
    EXPECT_EQ(1u, p->retainCount());
    EXPECT_TRUE(p->isSingleReference());
    p->retain();
    EXPECT_EQ(2u, p->retainCount());
    p->release();
    EXPECT_EQ(0, destroyed);
    p->release();
    EXPECT_EQ(1, destroyed);
}

TEST(ObjectTest, IdsAreUnique) {
    CCObject a;
    CCObject b;
    EXPECT_NE(a.m_uID, b.m_uID);
    EXPECT_EQ(0, a.m_nLuaID);
}

TEST(ObjectTest, PoolReleasesOncePerAutorelease) {
    int destroyed = 0;
    auto* p = new Probe(&destroyed);
    p->retain();
    p->autorelease();
    p->autorelease();
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(1, destroyed);
}

TEST(ObjectTest, RetainedObjectSurvivesTheDrain) {
    int destroyed = 0;
    auto* p = new Probe(&destroyed);
    p->autorelease();
    p->retain();
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(0, destroyed);
    EXPECT_EQ(1u, p->retainCount());
    p->release();
    EXPECT_EQ(1, destroyed);
}

TEST(ObjectTest, ObjectDestroyedWhileInAPoolLeavesThePool) {
    int destroyed = 0;
    auto* p = new Probe(&destroyed);
    p->retain();
    p->autorelease();
    p->release();
    p->release();  // one release too many: gone before the drain
    EXPECT_EQ(1, destroyed);
    EXPECT_FALSE(CCPoolManager::sharedPoolManager()->getCurReleasePool()->contains(p));
    CCPoolManager::sharedPoolManager()->pop();  // must not touch it again
    EXPECT_EQ(1, destroyed);
}

TEST(ObjectTest, InnerPoolDrainsOnlyItsOwnObjects) {
    int outer = 0;
    int inner = 0;
    (new Probe(&outer))->autorelease();
    CCPoolManager::sharedPoolManager()->push();
    (new Probe(&inner))->autorelease();
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(1, inner);
    EXPECT_EQ(0, outer);
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(1, outer);
}

// An object whose destruction autoreleases another: the second lands in the
// pool again and goes with the next drain.
class Chain : public CCObject {
public:
    explicit Chain(CCObject* next) : next_(next) {}
    ~Chain() override { next_->autorelease(); }

private:
    CCObject* next_;
};

TEST(ObjectTest, AutoreleaseDuringDrainWaitsForTheNextDrain) {
    int destroyed = 0;
    auto* last = new Probe(&destroyed);
    (new Chain(last))->autorelease();
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(0, destroyed);
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(1, destroyed);
}

TEST(ObjectTest, DestroyingAScriptBoundObjectTellsTheScriptEngine) {
    std::vector<int> removed;
    CCScriptEngineManager::sharedManager()->setScriptEngine(new RecordingEngine(&removed));
    auto* bound = new CCObject();
    bound->m_nLuaID = 42;
    auto* unbound = new CCObject();
    bound->release();
    unbound->release();
    CCScriptEngineManager::sharedManager()->removeScriptEngine();
    EXPECT_EQ(std::vector<int>{42}, removed);
}

}  // namespace
