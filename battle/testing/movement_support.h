// A small board for the march and movement tests: units placed by tag, race
// and cell, with range shapes made on the spot instead of read from files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/scene_object.h"
#include "battle/status.h"
#include "battle/tables.h"

namespace movement_testing {

using namespace CorvaneBattle;

// A unit whose ranges the test sets directly. Every unit answers the
// effect test with "true", so area queries see every unit in range.
class TestUnit : public mapControlledObject {
public:
    void setRanges(const rangeInfo* search, const rangeInfo* active) {
        m_targetSearchRange = search;
        m_activeRange = active;
    }
    void lockOn(int tag, int turns) {
        m_lockedObjectTag = tag;
        m_lockedTurns = turns;
    }
    std::string requestBattleWithMapObject(mapObject*, battleRequestType phase, int) override {
        return phase == battleRequestType_EffectTest ? "true" : std::string();
    }
};

// Diamond of radius r around the origin.
inline rangeInfo diamond(int r) {
    rangeInfo range;
    range.type = 2;
    range.list = {0, 0, r};
    return range;
}

inline void addStatus(mapObject* object, int type, int turns = 3) {
    const int data[6] = {turns, 0, 0, 0, 0, 0};
    object->getStatusMgr()->getTable()[STATUS_COEXIST][type][object->getTag()].push_back(
        std::make_unique<mapObjStatus>(type, type, object->getTag(), data, 0));
}

struct Board {
    gamemap map;

    Board(int width, int height) {
        map.setMapSize(width, height);
        map.setSensitiveRange(0, 0, width - 1, height - 1);
    }

    TestUnit* unit(int tag, int race, int x, int y) {
        auto made = std::make_unique<TestUnit>();
        made->setTag(tag);
        made->setRaceType(race);
        made->setPosition(x, y);
        made->setTotalLife(100);
        made->setCurLife(100);
        return static_cast<TestUnit*>(map.addMapObject(std::move(made), true));
    }

    mapSceneObject* scene(int tag, int race, int x, int y) {
        auto made = std::make_unique<mapSceneObject>();
        made->setTag(tag);
        made->setRaceType(race);
        made->setPosition(x, y);
        made->setTotalLife(100);
        made->setCurLife(100);
        return static_cast<mapSceneObject*>(map.addMapObject(std::move(made), true));
    }

    // The phase's records joined as the scripts receive them.
    std::string records() {
        std::string out;
        for (const std::string& r : map.getActionResult()) {
            if (r.empty()) continue;
            if (!out.empty()) out += ",";
            out += r;
        }
        return out;
    }

    // The sensitive objects as the movement phase rebuilds them.
    std::vector<mapObject*>& sensitive() {
        std::vector<mapObject*>& list = map.getSensitiveMapObject();
        list = map.getActiveMapObjects();
        return list;
    }
};

}  // namespace movement_testing
