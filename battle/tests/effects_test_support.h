// Shared ground of the tests of path, area, caster-side and status effects:
// track and barrier rows, effect rows with an "effect" column, scene objects
// of a given type, and a board of units that area queries see.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/scene_object.h"
#include "combat_test_support.h"

namespace effects_testing {

using namespace CorvaneBattle;
using namespace combat_testing;

// Adds a row to table 3 ("data/trackEffect"): barrier id, scene flag, cross
// side, hit side.
inline void addTrackRow(int id, int barrier, int sceneFlag, int crossSide, int hitSide) {
    const std::string text = "id\tdata1\tdata2\tdata3\tdata4\n-\n" + std::to_string(id) + "\t" +
                             std::to_string(barrier) + "\t" + std::to_string(sceneFlag) + "\t" +
                             std::to_string(crossSide) + "\t" + std::to_string(hitSide) + "\n";
    TableValues* table = TableValuesManager::getInstance()->getTableValues(3);
    ASSERT_TRUE(table->readFromData(bytes(text), text.size()));
}

// Adds a barrier list ("1,2,3").
inline void addBarrier(int id, const std::string& list) {
    const std::string text = "id\tlist\n-\n" + std::to_string(id) + "\t" + list + "\n";
    ASSERT_TRUE(BattleData::getInstance()->readBarrierFromData(bytes(text), text.size()));
}

// An effect row whose "effect" column is given (addEffectRow writes 0).
inline void addEffectRowWithKind(int id, int type, int effect, std::vector<int> data) {
    std::string text = "id\ttypeid\teffect\tdata1\tdata2\tdata3\tdata4\tdata5\tdata6\n-\n";
    text += std::to_string(id) + "\t" + std::to_string(type) + "\t" + std::to_string(effect);
    data.resize(6, 0);
    for (int value : data) text += "\t" + std::to_string(value);
    text += "\n";
    TableValues* table = TableValuesManager::getInstance()->getTableValues(0);
    ASSERT_TRUE(table->readFromData(bytes(text), text.size()));
}

// A scene object of a chosen scene type.
class typedScene : public mapSceneObject {
public:
    explicit typedScene(int sceneType) { m_sceneType = sceneType; }
};

inline mapSceneObject* addScene(gamemap& map, int tag, int sceneType, int x, int y, int life = 100) {
    auto* scene = static_cast<mapSceneObject*>(map.addMapObject(std::make_unique<typedScene>(sceneType), true));
    scene->setTag(tag);
    scene->setPosition(x, y);
    scene->setTotalLife(life);
    scene->setCurLife(life);
    return scene;
}

// A unit that the area queries of the round see.
inline mapControlledObject* addSensitiveUnit(gamemap& map, int tag, int race, int x, int y, int life = 100) {
    mapControlledObject* unit = addUnit(map, tag, race, x, y, life);
    map.getSensitiveMapObject().push_back(unit);
    return unit;
}

// Damage is factor * 200 physical attack; no critical chance, a hit chance
// of 100, spread 1: every formula call draws (critical 1, hit 0, spread 0).
inline void setPlainParams() {
    setBattleParam(1001, 0, 0, 0, 1000, 0, 0, 0);
    setBattleParam(1004, 0, 1000, 0, 1000, 0, 0, 0);
    setBattleParam(1006, 1000, 1000, 0, 0, 0, 0, 0);
}

inline void pushFormulaDraws() {
    scripted_rand::push(100, 1);
    scripted_rand::push(100, 0);
    scripted_rand::push(100, 0);
}

// The draws of getRandPos over `pairs` pairs that keep the list order.
inline void pushKeepOrder(int pairs) {
    for (int k = 0; k < pairs; ++k) {
        scripted_rand::push(pairs, 0);
        scripted_rand::push(pairs, 0);
    }
}

}  // namespace effects_testing
