// The board of one battle: the grid, the lists of map objects on and off the
// field, the area query, the ordering and team grouping of a round, the
// records a phase produces, and the march and race tables.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/base.h"

namespace CorvaneBattle {

class mapObject;
class mapSceneObject;
class mapAuraMgr;
class CAStar;
struct rangeInfo;

// Names of the scene types units may stand on.
extern const char* const GROUNDTYPE_MAGMA;
extern const char* const GROUNDTYPE_WATER;
extern const char* const GROUNDTYPE_MONSTERTRAP;

class gamemap {
public:
    // Scene type names by SCENE_OBJECT_TYPE_* number (0 .. 17).
    static const char* const GROUNDTYPELIST[18];

    // One march table entry.
    struct raceMoveInfo {
        int direction = 0;  // 0-7; above 7 moves nothing
        int a = 0;          // first y bound
        int b = 0;          // second y bound
        int lowY = 1000;    // lowest row reached during a march
        int highY = 0;      // highest row reached during a march
        int advance = 0;    // 1 while the advanced bounds are tried
    };

    gamemap();
    // Releases the lists, tables and the aura manager, and deletes the map
    // objects the map holds.
    ~gamemap();
    gamemap(const gamemap&) = delete;
    gamemap& operator=(const gamemap&) = delete;

    // --- Grid ---
    // Also resizes the cell index.
    void setMapSize(int width, int height);
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    bool isInMap(int x, int y) const { return x >= 0 && x < m_width && y >= 0 && y < m_height; }
    bool isInMap(const Point& cell) const { return isInMap(cell.x, cell.y); }

    // x0 = x, x1 = x + width, y0 = y, y1 = y + height; both ends inside.
    void setSensitiveRange(int x, int y, int width, int height);
    bool isInSensitiveRange(int x, int y) const;
    // Active objects inside the sensitive rectangle, rebuilt by each movement
    // phase; the candidates of every query of the round.
    std::vector<mapObject*>& getSensitiveMapObject() { return m_sensitive; }

    void setControlledLine(int line) { m_controlledLine = line; }
    int getControlledLine() const { return m_controlledLine; }
    void setRaceMoveLimit(int limit) { m_raceMoveLimit = limit; }
    int getRaceMoveLimit() const { return m_raceMoveLimit; }
    mapAuraMgr* getMapAuraMgr() const { return m_auraMgr.get(); }
    // The path searcher of the movement phase, kept so that its memory
    // serves every search of the battle.
    CAStar& pathSearch();

    // --- Objects ---
    // The map takes the object, becomes its map owner and appends it to the
    // active (true) or inactive (false) list. Returns the object.
    mapObject* addMapObject(std::unique_ptr<mapObject> object, bool active);
    // Takes an object into the map's keeping without listing it (activation
    // lists it). Returns the object.
    mapObject* adoptMapObject(std::unique_ptr<mapObject> object);
    // Removes the object from every list and deletes it; every link to it is
    // dropped on the way (see ~mapObject). Objects the map does not hold are
    // left alone. The lists change: a walk that deletes walks a copy.
    void deleteMapObject(mapObject* object);

    // First inactive object with the tag gets the tag 10001 + counter (or a
    // copy of it does, with `clone`) and joins the activating list.
    mapObject* activeMapObjectByTag(int tag, bool clone);
    // Activating objects join the active list; then teams and order.
    void processActivingObject();

    mapObject* getMapObjectByTag(int tag) const;
    mapObject* getInactiveMapObjectByTag(int tag) const;
    mapObject* getMapObjectByPos(int x, int y) const;
    int mapObjectCount() const { return static_cast<int>(m_active.size()); }
    // Null outside 0 .. count - 1.
    mapObject* getMapObjectByIndex(int index) const;
    // The lists hold objects of this map only (added, adopted or activated
    // here): the lookups by cell skip cells where none of them stands.
    std::vector<mapObject*>& getActiveMapObjects() { return m_active; }
    std::vector<mapObject*>& getInactiveMapObjects() { return m_inactive; }
    std::vector<mapObject*>& getActivingMapObjects() { return m_activating; }

    // Whether the object may be placed on the cell (sensitive objects only).
    bool testPositionPlaced(int x, int y, mapObject* object) const;
    // How many objects of this map, listed or not, stand on the cell by the
    // cell index; -1 where the index does not reach (off the map, or a map
    // too large to index).
    int indexedObjectCount(int x, int y) const;

    // While one is held, getMapObjectByPos and testPositionPlaced answer
    // from a picture of the board taken when it was made, in constant time.
    // Only for stretches in which nothing moves, dies or changes lists, such
    // as one path search. Null map: nothing happens.
    class BoardSnapshot {
    public:
        explicit BoardSnapshot(gamemap* map);
        ~BoardSnapshot();
        BoardSnapshot(const BoardSnapshot&) = delete;
        BoardSnapshot& operator=(const BoardSnapshot&) = delete;

    private:
        gamemap* m_map;
    };

    // --- Area queries (gamemap_query.cpp; results appended to `out`) ---
    void getMapObjectInRange(const std::vector<mapObject*>& candidates, const Point& origin, const Point& direction,
                             const rangeInfo* range, std::vector<mapObject*>& out, mapObject* requester, int test,
                             int side);
    // Around the requester's cell and direction; the side passed unchanged.
    void getMapObjectInRange(const std::vector<mapObject*>& candidates, mapObject* requester, const rangeInfo* range,
                             std::vector<mapObject*>& out, int test, int side);

    // --- Round order and teams ---
    // Priority descending, then tag ascending.
    void sortMapObject();
    void processTeamObject();

    // --- Records ---
    void addTriggledAction(const std::string& record);
    std::string getTriggledAction() const;
    std::vector<std::string>& getTriggledActionList() { return m_triggeredActions; }
    std::vector<std::string>& getActionResult() { return m_actionResults; }
    // Appends the triggered actions, joined, as one record of the action
    // results and empties them (nothing when there are none).
    void flushTriggledActions();
    bool getActedFlag(int race) const;

    // --- Phases (gamemap_round_move.cpp, gamemap_battle.cpp) ---
    void beginRoundMove(int race, int mode);
    void beginRoundBattle();

    // --- Races and march (gamemap_race_march.cpp; the sides' state and the
    // result in gamemap_result.cpp) ---
    void setRaceMove(int race, int direction, int a, int b, int kind);
    void clearRaceMoveFlag();
    void initRaceStatus();
    void updateRaceStatus();
    std::string getBattleResult() const;
    std::map<int, raceMoveInfo>& getHoldPositionTable() { return m_holdPosition; }
    std::map<int, raceMoveInfo>& getAutoMarchTable() { return m_autoMarch; }
    std::map<int, raceMoveInfo>& getManualMarchTable() { return m_manualMarch; }
    std::map<int, int>& getRaceStatus() { return m_raceStatus; }
    std::map<int, bool>& getRaceMoveFlags() { return m_raceMoved; }

    // One marcher's planned outcome in a march.
    struct mapObjectRaceMoveInfo {
        bool handled = false;
        int actionType = ACTION_NONE;  // ACTION_MOVE or ACTION_OBSTRUCT
        std::string actionText;
        int targetX = 0;
        int targetY = 0;
        mapObject* object = nullptr;
    };
    // True when the object's race holds no position; otherwise only for an
    // object of actionStrategy 1 on the held rows. x is not used.
    bool isInControlledLine(mapObject* object, int x, int y);
    // Marches the race's objects out of `candidates` as one formation, all
    // or nothing, trying the bounds advanced by one row first.
    void beginRaceMove(int race, const raceMoveInfo& entry, std::vector<mapObject*>& candidates,
                       std::vector<mapObject*>& sensitive);

    std::string dumpToString() const;

    // How deep effects are running inside other effects on this map
    // (sub-effects, ground attacks, triggers); kept within a fixed bound.
    int& effectNesting() { return m_effectNesting; }

private:
    void removeFromLists(mapObject* object);
    // One object's turn of the battle phase (gamemap_battle.cpp).
    void battleTurn(mapObject* object, std::vector<mapObject*>& targets);
    void treasureTurn(mapSceneObject* treasure, const std::vector<mapObject*>& targets);
    friend class mapObject;  // a deleted object leaves the lists itself

    // The cell index (gamemap_cells.cpp): for each cell of the map, the
    // objects whose map this is that stand on it. Objects tell it when they
    // join or leave the map and when they move (mapObject::setMapOwner,
    // setPosition).
    struct IndexedCell {
        int count = 0;
        // The addresses of the objects on the cell xor-ed together: with one
        // object, its address.
        std::uintptr_t objects = 0;
    };
    void placeObject(mapObject* object);
    void unplaceObject(mapObject* object);
    void moveObject(mapObject* object, int fromX, int fromY, int toX, int toY);
    void indexCell(mapObject* object, int x, int y, int delta);
    void rebuildCellIndex();
    // Null where the index cannot tell (off the map, or a map not indexed).
    const IndexedCell* indexedCell(int x, int y) const;

    std::vector<std::string> m_actionResults;
    int m_width = 0;
    int m_height = 0;
    int m_controlledLine = 0;
    int m_raceMoveLimit = 0;
    int m_activationCount = 0;
    std::map<int, raceMoveInfo> m_holdPosition;
    std::map<int, raceMoveInfo> m_autoMarch;
    std::map<int, raceMoveInfo> m_manualMarch;
    std::map<int, int> m_raceStatus;  // 0 undecided, 1 lost, 2 won
    std::map<int, bool> m_raceMoved;  // marched flags
    std::vector<std::string> m_triggeredActions;
    int m_x0 = 0;
    int m_x1 = 0;
    int m_y1 = 0;
    int m_y0 = 0;
    std::vector<mapObject*> m_active;
    std::vector<mapObject*> m_inactive;
    std::vector<mapObject*> m_activating;
    std::vector<mapObject*> m_sensitive;
    // Every object whose map this is, and the index of the cells row by row
    // (empty when the map has no cells or too many to index).
    std::vector<mapObject*> m_placed;
    std::vector<IndexedCell> m_cells;
    std::unique_ptr<mapAuraMgr> m_auraMgr;
    std::unique_ptr<CAStar> m_pathSearch;
    // The board picture of a BoardSnapshot, by cell (y * width + x): the
    // first active object there, and the valid solid sensitive objects there
    // (the first one and how many, up to 2). The cells a picture filled are
    // listed, so that the next one clears only those.
    struct CellPicture {
        bool taken = false;
        std::vector<mapObject*> firstActive;
        std::vector<mapObject*> firstBlocker;
        std::vector<unsigned char> blockers;
        std::vector<size_t> filled;
    };
    CellPicture m_picture;
    void takePicture();
    // The candidate lists the running area queries walk, kept for reuse.
    std::vector<std::unique_ptr<std::vector<mapObject*>>> m_queryWalks;
    size_t m_queryDepth = 0;
    // Every object the map holds, listed or not.
    std::unordered_map<const mapObject*, std::unique_ptr<mapObject>> m_owned;
    int m_effectNesting = 0;
};

}  // namespace CorvaneBattle
