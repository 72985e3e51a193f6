// The map's cell index: lookups by cell give what a walk of the lists gives,
// through moves, additions, activations, deletions and resizing, with
// several objects on one cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/scene_object.h"
#include "objects_test_support.h"

using namespace CorvaneBattle;
using namespace objects_testing;

namespace {

// Every object gets 10 life of 10, so it is valid until a test changes its life.
mapObject* addAt(gamemap& map, std::unique_ptr<mapObject> made, int tag, int x, int y, bool active = true) {
    made->setTag(tag);
    made->setPosition(x, y);
    made->setTotalLife(10);
    made->setCurLife(10);
    return map.addMapObject(std::move(made), active);
}

mapObject* addTestAt(gamemap& map, int tag, int x, int y, bool active = true) {
    return addAt(map, std::make_unique<testObject>(), tag, x, y, active);
}

// The lookups as plain walks of the lists.
mapObject* scanByPos(gamemap& map, int x, int y) {
    // Reference for getMapObjectByPos: the first active object in list order on the cell, whether
    // valid or not; inactive objects are never found.
    for (mapObject* o : map.getActiveMapObjects()) {
        if (o->isOnPos(x, y)) return o;
    }
    return nullptr;
}

// Reference for testPositionPlaced: a non-solid object fits anywhere; otherwise any other
// sensitive object that is valid, solid and on the cell blocks it, and with a null object every
// such object blocks.
bool scanPlaced(gamemap& map, int x, int y, mapObject* object) {
    if (object && !object->isSolid()) return true;
    for (mapObject* o : map.getSensitiveMapObject()) {
        if (o != object && o->isValid() && o->isSolid() && o->isOnPos(x, y)) return false;
    }
    return true;
}

}  // namespace

TEST(CellIndexTest, LookupsFollowMovesAddsActivationsAndDeletions) {
    gamemap map;
    map.setMapSize(6, 6);
    mapObject* a = addTestAt(map, 1, 2, 2);
    mapObject* b = addTestAt(map, 2, 2, 2);  // shares the cell, later in the list
    mapObject* reserve = addTestAt(map, 3, 4, 4, false);
    // The index counts active and inactive objects alike (the reserve gives 1 at (4,4)); -1 means
    // the cell lies off the map, since x runs 0 to 5 on a map of width 6.
    EXPECT_EQ(map.indexedObjectCount(2, 2), 2);
    EXPECT_EQ(map.indexedObjectCount(4, 4), 1);
    EXPECT_EQ(map.indexedObjectCount(6, 0), -1);      // off the map
    EXPECT_EQ(map.getMapObjectByPos(2, 2), a);        // list order decides
    EXPECT_EQ(map.getMapObjectByPos(4, 4), nullptr);  // inactive objects are not found
    // The inactive reserve is made sensitive on purpose.
    map.getSensitiveMapObject() = {a, b, reserve};
    EXPECT_FALSE(map.testPositionPlaced(4, 4, a));  // but they block when sensitive

    // Moves: the first on the cell leaves, the second is found.
    a->setPosition(3, 2);
    EXPECT_EQ(map.getMapObjectByPos(2, 2), b);
    EXPECT_EQ(map.getMapObjectByPos(3, 2), a);
    EXPECT_EQ(map.indexedObjectCount(2, 2), 1);
    a->setCurLife(0);  // found valid or not; blocks only while valid
    EXPECT_EQ(map.getMapObjectByPos(3, 2), a);
    EXPECT_TRUE(map.testPositionPlaced(3, 2, b));
    a->setCurLife(10);
    EXPECT_FALSE(map.testPositionPlaced(3, 2, b));
    EXPECT_TRUE(map.testPositionPlaced(3, 2, a));  // never blocked by itself
    // b joins a's cell but a is still found first: list order, not arrival, decides.
    b->setPosition(3, 2);
    EXPECT_EQ(map.getMapObjectByPos(3, 2), a);
    EXPECT_EQ(map.getMapObjectByPos(2, 2), nullptr);
    EXPECT_TRUE(map.testPositionPlaced(2, 2, a));

    // Off the map and back.
    b->setPosition(-1, 9);
    // Off the map, b leaves the count of (3,2) and has no count of its own, yet a lookup by its
    // position still finds it.
    EXPECT_EQ(map.indexedObjectCount(3, 2), 1);
    EXPECT_EQ(map.getMapObjectByPos(-1, 9), b);
    b->setPosition(3, 2);
    EXPECT_EQ(map.indexedObjectCount(3, 2), 2);

    // An object added onto an occupied cell comes after those listed before.
    mapObject* c = addTestAt(map, 4, 3, 2);
    EXPECT_EQ(map.getMapObjectByPos(3, 2), a);
    map.deleteMapObject(a);
    EXPECT_EQ(map.getMapObjectByPos(3, 2), b);
    map.deleteMapObject(b);
    EXPECT_EQ(map.getMapObjectByPos(3, 2), c);
    EXPECT_EQ(map.indexedObjectCount(3, 2), 1);
    // With every remaining active object sensitive, the solid c blocks a null object.
    map.getSensitiveMapObject() = map.getActiveMapObjects();
    EXPECT_FALSE(map.testPositionPlaced(3, 2, nullptr));
    map.deleteMapObject(c);
    EXPECT_EQ(map.getMapObjectByPos(3, 2), nullptr);
    EXPECT_EQ(map.indexedObjectCount(3, 2), 0);

    // Activation: the reserve is found once it joins the active list.
    EXPECT_EQ(map.activeMapObjectByTag(3, false), reserve);
    EXPECT_EQ(map.getMapObjectByPos(4, 4), nullptr);  // still activating
    map.processActivingObject();
    EXPECT_EQ(map.getMapObjectByPos(4, 4), reserve);

    // A copy stands on its template's cell as soon as it is made.
    mapObject* unit = addAt(map, std::make_unique<mapControlledObject>(), 5, 1, 5, false);
    mapObject* copy = map.activeMapObjectByTag(5, true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(map.indexedObjectCount(1, 5), 2);
    copy->setPosition(0, 5);
    map.processActivingObject();
    EXPECT_EQ(map.getMapObjectByPos(0, 5), copy);
    // After the copy moves off and is processed, only the inactive template remains on (1,5),
    // still counted but not found.
    EXPECT_EQ(map.getMapObjectByPos(1, 5), nullptr);  // the template stays inactive
    EXPECT_EQ(map.indexedObjectCount(1, 5), 1);
    EXPECT_EQ(unit->getMap(), &map);

    // Resizing keeps what stands on the map; cells beyond it are not indexed.
    reserve->setPosition(5, 5);
    map.setMapSize(3, 3);
    EXPECT_EQ(map.indexedObjectCount(5, 5), -1);
    EXPECT_EQ(map.getMapObjectByPos(5, 5), reserve);
    map.setMapSize(6, 6);
    EXPECT_EQ(map.indexedObjectCount(5, 5), 1);
    EXPECT_EQ(map.getMapObjectByPos(5, 5), reserve);
    EXPECT_EQ(map.getMapObjectByPos(0, 5), copy);
}

// The mover at (0,0), non-solid grass at (1,0) and an inactive solid rock at (2,0) are all
// sensitive; the cases show the mover's own cell and the grass cell are not walkable although the
// grass is not solid.
TEST(CellIndexTest, UnitWalkabilityOnSharedAndEmptyCells) {
    gamemap map;
    map.setMapSize(4, 4);
    map.setSensitiveRange(0, 0, 3, 3);
    mapObject* mover = addAt(map, std::make_unique<mapControlledObject>(), 1, 0, 0);
    mapObject* grass = addAt(map, std::make_unique<mapSceneObject>(), 2, 1, 0);
    grass->setSolid(false);
    mapObject* rock = addTestAt(map, 3, 2, 0, false);
    map.getSensitiveMapObject() = {mover, grass, rock};
    const struct {
        int x;
        bool walkable;
    } cases[] = {{0, false}, {1, false}, {2, false}, {3, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(mover->checkAStarNode(Point(c.x, 0)), c.walkable) << c.x;
    }
    // The rock blocks wherever it stands, and stops blocking once it is not solid.
    rock->setPosition(3, 0);
    EXPECT_TRUE(mover->checkAStarNode(Point(2, 0)));
    EXPECT_FALSE(mover->checkAStarNode(Point(3, 0)));
    rock->setSolid(false);
    EXPECT_TRUE(mover->checkAStarNode(Point(3, 0)));
}

// A copy of an object of the map joins the map's index at the source's cell without joining any
// list, is tracked as it moves, and leaves the index when destroyed at the end of the block.
TEST(CellIndexTest, CopiesLeaveTheIndexAndOutlivedMapsAreForgotten) {
    auto map = std::make_unique<gamemap>();
    map->setMapSize(3, 3);
    auto* source = static_cast<mapControlledObject*>(addAt(*map, std::make_unique<mapControlledObject>(), 1, 1, 1));
    {
        mapControlledObject copy;
        copy.copyContolledObjectProperties(source);
        EXPECT_EQ(map->indexedObjectCount(1, 1), 2);
        copy.setPosition(2, 2);
        EXPECT_EQ(map->indexedObjectCount(2, 2), 1);
        EXPECT_EQ(map->getMapObjectByPos(2, 2), nullptr);  // on no list
    }
    EXPECT_EQ(map->indexedObjectCount(2, 2), 0);
    EXPECT_EQ(map->indexedObjectCount(1, 1), 1);

    // Copying onto an object of the map moves it to the source's cell.
    auto* other = static_cast<mapControlledObject*>(addAt(*map, std::make_unique<mapControlledObject>(), 2, 0, 2));
    // Copying moves `other` from (0,2) onto (1,1); the source, earlier in the list, is still the
    // one found there.
    other->copyContolledObjectProperties(source);
    EXPECT_EQ(map->indexedObjectCount(0, 2), 0);
    EXPECT_EQ(map->indexedObjectCount(1, 1), 2);
    EXPECT_EQ(map->getMapObjectByPos(0, 2), nullptr);
    EXPECT_EQ(map->getMapObjectByPos(1, 1), source);

    // Once the map is destroyed the copy no longer refers to it, and moving it has no map to
    // update.
    mapControlledObject late;
    late.copyContolledObjectProperties(source);
    map.reset();
    EXPECT_EQ(late.getMap(), nullptr);
    late.setPosition(0, 0);  // nothing left to tell
    EXPECT_TRUE(late.isOnPos(0, 0));
}

// Twenty seeded runs of 300 random steps each; after every step each cell, including a ring off
// the map, is checked against the reference scans.
TEST(CellIndexTest, MatchesAFullScanAfterRandomOperations) {
    const int kWidth = 7, kHeight = 5;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        gamemap map;
        map.setMapSize(kWidth, kHeight);
        // The expected cell counts come from this list, so it must gain every object and copy the
        // map gains and lose every deleted one.
        std::vector<mapObject*> all;  // every object of the map, listed or not
        int tag = 1;
        auto randomCell = [&](int& x, int& y) {
            x = pick(kWidth + 2) - 1;  // one ring off the map too
            y = pick(kHeight + 2) - 1;
        };
        // The object is removed from `all` before it is deleted.
        auto forget = [&all](mapObject* o) { all.erase(std::find(all.begin(), all.end(), o)); };

        for (int step = 0; step < 300; ++step) {
            int x, y;
            randomCell(x, y);
            // Of 11 outcomes, 0 and 1 add, 2 to 4 move, 5 activates, 6 processes, 7 deletes, 8
            // changes state, 9 resets the sensitive list and 10 resizes.
            const int op = pick(11);
            // Picked before the operation; null while no object exists, which forces an add.
            mapObject* some = all.empty() ? nullptr : all[static_cast<size_t>(pick(static_cast<int>(all.size())))];
            std::string what;
            if (op <= 1 || !some) {
                std::unique_ptr<mapObject> made;
                switch (pick(3)) {
                    case 0:
                        made = std::make_unique<testObject>();
                        break;
                    case 1:
                        made = std::make_unique<mapControlledObject>();
                        break;
                    default:
                        made = std::make_unique<mapSceneObject>();
                        break;
                }
                // Tags cycle 1 to 5 then 0, so several objects share a tag; two adds in three are
                // active.
                all.push_back(addAt(map, std::move(made), tag++ % 6, x, y, pick(3) != 0));
                what = "add";
            } else if (op <= 4) {
                some->setPosition(x, y);
                what = "move";
            } else if (op == 5) {
                // A random tag is asked for, with a copy or not; a copy is new and is added to
                // `all`, while an object returned itself is already listed.
                mapObject* activated = map.activeMapObjectByTag(pick(6), pick(2) == 0);
                if (activated && std::find(all.begin(), all.end(), activated) == all.end()) {
                    all.push_back(activated);
                }
                what = "activate";
            } else if (op == 6) {
                map.processActivingObject();
                what = "process";
            } else if (op == 7) {
                forget(some);
                map.deleteMapObject(some);
                what = "delete";
            } else if (op == 8) {
                // Life 0 or 10 makes the object invalid or valid; it stays solid three times in
                // four.
                some->setCurLife(pick(2) * 10);
                some->setSolid(pick(4) != 0);
                what = "state";
            } else if (op == 9) {
                std::vector<mapObject*>& sensitive = map.getSensitiveMapObject();
                sensitive = map.getActiveMapObjects();
                // The sensitive list may also hold one inactive object, which the reference scan
                // must count as blocking.
                if (!map.getInactiveMapObjects().empty()) sensitive.push_back(map.getInactiveMapObjects().front());
                what = "sensitive";
            } else {
                // The map shrinks to 6 or 7 wide and 4 or 5 high, so the checked ring can contain
                // cells that are off the map.
                map.setMapSize(kWidth - pick(2), kHeight - pick(2));
                what = "resize";
            }

            for (int cy = -1; cy <= kHeight; ++cy) {
                for (int cx = -1; cx <= kWidth; ++cx) {
                    // Built only when an assertion fails.
                    auto where = [&] {
                        return "seed " + std::to_string(seed) + " step " + std::to_string(step) + " after " + what +
                               " cell " + std::to_string(cx) + "," + std::to_string(cy);
                    };
                    if (map.isInMap(cx, cy)) {
                        const long expected = std::count_if(all.begin(), all.end(),
                                                            [&](const mapObject* o) { return o->isOnPos(cx, cy); });
                        ASSERT_EQ(map.indexedObjectCount(cx, cy), expected) << where();
                    } else {
                        ASSERT_EQ(map.indexedObjectCount(cx, cy), -1) << where();
                    }
                    ASSERT_EQ(map.getMapObjectByPos(cx, cy), scanByPos(map, cx, cy)) << where();
                    ASSERT_EQ(map.testPositionPlaced(cx, cy, nullptr), scanPlaced(map, cx, cy, nullptr)) << where();
                    // After a delete, `some` is no longer an object of the map and is not used as
                    // the tested object.
                    if (some && std::find(all.begin(), all.end(), some) != all.end()) {
                        ASSERT_EQ(map.testPositionPlaced(cx, cy, some), scanPlaced(map, cx, cy, some)) << where();
                    }
                }
            }
        }
    }
}
