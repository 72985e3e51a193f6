// One battle as the scripts drive it: it owns one map, counts rounds and
// phases, creates the map objects and turns each phase's records into text.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace CorvaneBattle {

class gamemap;
class mapObject;
class mapControlledObject;

class instance {
public:
    instance();
    virtual ~instance();
    instance(const instance&) = delete;
    instance& operator=(const instance&) = delete;

    // Deletes the map; a second call does nothing.
    void release();

    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    int getRoundCount() const { return m_roundCount; }
    int getStepCount() const { return m_stepCount; }
    // Null after release.
    gamemap* getMap() const { return m_map.get(); }

    // Kind 1 makes a scene object, any other kind a unit.
    mapObject* createNewMapObject(int kind, bool active);
    mapObject* activeMapObjectByTag(int tag, bool clone);
    int mapObjectCount() const;
    // Null outside 0 .. count - 1.
    mapObject* getMapObjectByIndex(int index) const;
    // The active (or inactive) unit with the tag; null for a scene object.
    mapControlledObject* getMapObjectByTag(int tag) const;
    mapControlledObject* getInactiveMapObjectByTag(int tag) const;
    // Records the placement and moves the active object with the tag.
    void setMapObjectPosition(int tag, int x, int y);

    void setMapSize(int width, int height);
    void setControlledLine(int line);
    void setSensitiveRange(int x, int y, int width, int height);
    void setRaceMoveLimit(int limit);
    void setRaceMove(int race, int direction, int a, int b, int kind);
    bool testPositionPlaced(int x, int y, mapObject* object) const;
    void processActivingObject();

    void beginRound();
    void beginRoundMove(int race, int mode);
    void beginRoundBattle();

    // The last phase's records joined by ","; the argument is not read.
    std::string getMapObjectAction(int unused) const;
    std::string getBattleResult() const;
    std::string requestSkillResult(int tag, int skillId, const std::vector<int>& targetTags);
    std::string requestMapSkillResult(int tag, int skillId, int x, int y);

    std::string dumpToString() const;
    std::string dumpResultString() const;

private:
    std::unique_ptr<gamemap> m_map;
    int m_tag = 0;
    int m_roundCount = 0;
    int m_stepCount = 0;
};

// A new instance with a new empty map; the argument is not read. The caller
// owns the instance.
instance* createInstance(const char* name);

}  // namespace CorvaneBattle
