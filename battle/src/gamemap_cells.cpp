// Where the map's objects stand: the cell index that follows every move,
// the board snapshot of a path search, and the lookups by cell.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle/gamemap.h"
#include "battle/map_object.h"

namespace CorvaneBattle {

namespace {

// Larger maps are not indexed (4 MiB of cells at most); their lookups walk
// the lists.
constexpr long long kMaxIndexedCells = 1 << 18;
// Boards larger than this are not pictured: the picture would cost more
// than the scans it saves.
constexpr long long kMaxPicturedCells = 1LL << 20;

bool contains(const std::vector<mapObject*>& list, const mapObject* object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

}  // namespace

// While the snapshot lives, lookups read the picture, so objects moved in the meantime are not
// seen there until it ends.
gamemap::BoardSnapshot::BoardSnapshot(gamemap* map) : m_map(map) {
    if (m_map) m_map->takePicture();
}

gamemap::BoardSnapshot::~BoardSnapshot() {
    // Only marks the picture as not taken; its arrays are kept for the next picture.
    if (m_map) m_map->m_picture.taken = false;
}

// Arrays are reallocated only when the board size changes; otherwise only the cells filled last
// time are cleared.
void gamemap::takePicture() {
    m_picture.taken = false;
    const long long cells = static_cast<long long>(m_width) * m_height;
    // An empty or too large board leaves taken false, so lookups fall back to the index and the
    // lists.
    if (m_width <= 0 || m_height <= 0 || cells > kMaxPicturedCells) return;
    const size_t n = static_cast<size_t>(cells);
    if (m_picture.blockers.size() != n) {
        m_picture.firstActive.assign(n, nullptr);
        m_picture.firstBlocker.assign(n, nullptr);
        m_picture.blockers.assign(n, 0);
    } else {
        for (size_t at : m_picture.filled) {
            m_picture.firstActive[at] = nullptr;
            m_picture.firstBlocker[at] = nullptr;
            m_picture.blockers[at] = 0;
        }
    }
    m_picture.filled.clear();
    for (mapObject* object : m_active) {
        if (!isInMap(object->getPositionX(), object->getPositionY())) continue;
        const size_t at = static_cast<size_t>(object->getPositionY()) * m_width + object->getPositionX();
        // The first active object on a cell, in list order, is the one found there.
        if (!m_picture.firstActive[at]) {
            m_picture.firstActive[at] = object;
            m_picture.filled.push_back(at);
        }
    }
    for (mapObject* object : m_sensitive) {
        if (!object->isSolid() || !object->isValid()) continue;
        if (!isInMap(object->getPositionX(), object->getPositionY())) continue;
        const size_t at = static_cast<size_t>(object->getPositionY()) * m_width + object->getPositionX();
        if (!m_picture.firstBlocker[at]) {
            m_picture.firstBlocker[at] = object;
            m_picture.filled.push_back(at);
        }
        // The count stops at 2: enough to tell none, one or several blockers apart.
        if (m_picture.blockers[at] < 2) ++m_picture.blockers[at];
    }
    m_picture.taken = true;
}

mapObject* gamemap::getMapObjectByPos(int x, int y) const {
    if (m_picture.taken && isInMap(x, y)) {
        return m_picture.firstActive[static_cast<size_t>(y) * m_width + x];
    }
    // The lists hold objects of this map only, so the index knows every
    // candidate on the cell: none, or the one that stands there alone.
    if (const IndexedCell* cell = indexedCell(x, y)) {
        if (cell->count == 0) return nullptr;
        if (cell->count == 1) {
            mapObject* sole = reinterpret_cast<mapObject*>(cell->objects);
            // The sole object may be placed but not active, hence the check.
            return contains(m_active, sole) ? sole : nullptr;
        }
    }
    // Cells with two or more objects, and maps without an index, scan the active list.
    for (mapObject* object : m_active) {
        if (object->isOnPos(x, y)) return object;
    }
    return nullptr;
}

bool gamemap::testPositionPlaced(int x, int y, mapObject* object) const {
    // A non-solid object may stand anywhere.
    if (object && !object->isSolid()) return true;
    if (m_picture.taken && isInMap(x, y)) {
        const size_t at = static_cast<size_t>(y) * m_width + x;
        const int blockers = m_picture.blockers[at];
        // The cell is free when no blocker stands there, or when the only one is the object
        // itself.
        return blockers == 0 || (blockers == 1 && m_picture.firstBlocker[at] == object);
    }
    // Validity is a virtual call and asking it has no effect: the cell and
    // the cheap tests first.
    auto blocks = [object](const mapObject* other) { return other != object && other->isValid() && other->isSolid(); };
    if (const IndexedCell* cell = indexedCell(x, y)) {
        if (cell->count == 0) return true;
        if (cell->count == 1) {
            mapObject* sole = reinterpret_cast<mapObject*>(cell->objects);
            return !(contains(m_sensitive, sole) && blocks(sole));
        }
    }
    for (mapObject* other : m_sensitive) {
        if (other->isOnPos(x, y) && blocks(other)) return false;
    }
    return true;
}

// --- Cell index ---

void gamemap::placeObject(mapObject* object) {
    m_placed.push_back(object);
    indexCell(object, object->getPositionX(), object->getPositionY(), 1);
}

// Objects not placed are ignored, so a second unplace does nothing.
void gamemap::unplaceObject(mapObject* object) {
    auto it = std::find(m_placed.begin(), m_placed.end(), object);
    if (it == m_placed.end()) return;
    m_placed.erase(it);
    // Removal uses the current position, so it must still be the cell the index last recorded for
    // the object.
    indexCell(object, object->getPositionX(), object->getPositionY(), -1);
}

// The index is not told about anything else, so callers must pass the cell the object leaves and
// the one it enters.
void gamemap::moveObject(mapObject* object, int fromX, int fromY, int toX, int toY) {
    indexCell(object, fromX, fromY, -1);
    indexCell(object, toX, toY, 1);
}

void gamemap::indexCell(mapObject* object, int x, int y, int delta) {
    if (m_cells.empty() || !isInMap(x, y)) return;
    IndexedCell& cell = m_cells[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
    cell.count += delta;
    // XOR adds and removes a pointer the same way: the same pointer twice cancels out.
    cell.objects ^= reinterpret_cast<std::uintptr_t>(object);
}

void gamemap::rebuildCellIndex() {
    m_cells.clear();
    const long long cells = static_cast<long long>(m_width) * m_height;
    if (m_width <= 0 || m_height <= 0 || cells > kMaxIndexedCells) {
        m_cells.shrink_to_fit();
        return;
    }
    m_cells.assign(static_cast<size_t>(cells), IndexedCell());
    // Every placed object is indexed again at its current position.
    for (mapObject* object : m_placed) {
        indexCell(object, object->getPositionX(), object->getPositionY(), 1);
    }
}

const gamemap::IndexedCell* gamemap::indexedCell(int x, int y) const {
    if (m_cells.empty() || !isInMap(x, y)) return nullptr;
    return &m_cells[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
}

int gamemap::indexedObjectCount(int x, int y) const {
    const IndexedCell* cell = indexedCell(x, y);
    // -1 when the cell is outside the map or the map has no index.
    return cell ? cell->count : -1;
}

}  // namespace CorvaneBattle
