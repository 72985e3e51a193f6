// The map's lists of objects: adding, activating, deleting, looking up,
// ordering and grouping them into teams; its record lists and its dump.
#include "battle/gamemap.h"

#include <algorithm>
#include <climits>

#include "battle/astar.h"
#include "battle/aura.h"
#include "battle/map_object.h"
#include "action_records.h"
#include "text_format.h"

namespace CorvaneBattle {

namespace {
constexpr int kFirstActivatedTag = 10001;
// Larger maps are not indexed (4 MiB of cells at most); their lookups walk
// the lists.
constexpr long long kMaxIndexedCells = 1 << 18;

bool contains(const std::vector<mapObject*>& list, const mapObject* object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

void eraseFrom(std::vector<mapObject*>& list, const mapObject* object) {
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
}
}  // namespace

gamemap::gamemap() : m_auraMgr(std::make_unique<mapAuraMgr>(this)) {}

CAStar& gamemap::pathSearch() {
    if (!m_pathSearch) m_pathSearch = std::make_unique<CAStar>();
    return *m_pathSearch;
}

gamemap::~gamemap() {
    // One at a time, each taken out of the keeping before it is deleted, so
    // that the objects still held are the only ones told about it.
    while (!m_owned.empty()) {
        auto it = m_owned.begin();
        std::unique_ptr<mapObject> object = std::move(it->second);
        m_owned.erase(it);
        object.reset();
    }
    // Copies that were never taken in still name this map: they forget it.
    while (!m_placed.empty()) m_placed.back()->setMapOwner(nullptr);
}

void gamemap::setMapSize(int width, int height) {
    m_width = width;
    m_height = height;
    rebuildCellIndex();
}

void gamemap::setSensitiveRange(int x, int y, int width, int height) {
    // Far bounds beyond the 32-bit range stop at its end.
    auto farBound = [](int start, int size) {
        const long long bound = static_cast<long long>(start) + size;
        return static_cast<int>(std::min<long long>(std::max<long long>(bound, INT_MIN), INT_MAX));
    };
    m_x0 = x;
    m_x1 = farBound(x, width);
    m_y0 = y;
    m_y1 = farBound(y, height);
}

bool gamemap::isInSensitiveRange(int x, int y) const {
    return m_x0 <= x && x <= m_x1 && m_y0 <= y && y <= m_y1;
}

mapObject* gamemap::adoptMapObject(std::unique_ptr<mapObject> object) {
    if (!object) return nullptr;
    mapObject* raw = object.get();
    raw->setMapOwner(this);
    m_owned[raw] = std::move(object);
    return raw;
}

mapObject* gamemap::addMapObject(std::unique_ptr<mapObject> object, bool active) {
    mapObject* raw = adoptMapObject(std::move(object));
    if (raw) (active ? m_active : m_inactive).push_back(raw);
    return raw;
}

void gamemap::deleteMapObject(mapObject* object) {
    auto it = m_owned.find(object);
    if (it == m_owned.end()) return;
    std::unique_ptr<mapObject> doomed = std::move(it->second);
    m_owned.erase(it);
    doomed.reset();  // ~mapObject leaves the lists and unlinks itself
}

void gamemap::removeFromLists(mapObject* object) {
    unplaceObject(object);
    eraseFrom(m_active, object);
    eraseFrom(m_inactive, object);
    eraseFrom(m_activating, object);
    eraseFrom(m_sensitive, object);
    for (auto& entry : m_owned) {
        if (entry.second && entry.second.get() != object) entry.second->onMapObjectGone(object);
    }
}

mapObject* gamemap::activeMapObjectByTag(int tag, bool clone) {
    auto it = std::find_if(m_inactive.begin(), m_inactive.end(),
                           [tag](const mapObject* o) { return o->getTag() == tag; });
    if (it == m_inactive.end()) return nullptr;
    mapObject* activated;
    if (clone) {
        activated = adoptMapObject(mapObject::cloneObject(*it));
        if (!activated) return nullptr;
    } else {
        activated = *it;
        m_inactive.erase(it);
    }
    activated->setTag(kFirstActivatedTag + m_activationCount);
    ++m_activationCount;
    m_activating.push_back(activated);
    return activated;
}

void gamemap::processActivingObject() {
    m_active.insert(m_active.end(), m_activating.begin(), m_activating.end());
    m_activating.clear();
    processTeamObject();
    sortMapObject();
}

mapObject* gamemap::getMapObjectByTag(int tag) const {
    for (mapObject* object : m_active) {
        if (object->getTag() == tag) return object;
    }
    return nullptr;
}

mapObject* gamemap::getInactiveMapObjectByTag(int tag) const {
    for (mapObject* object : m_inactive) {
        if (object->getTag() == tag) return object;
    }
    return nullptr;
}

namespace {
// Boards larger than this are not pictured: the picture would cost more
// than the scans it saves.
constexpr long long kMaxPicturedCells = 1LL << 20;
}  // namespace

gamemap::BoardSnapshot::BoardSnapshot(gamemap* map) : m_map(map) {
    if (m_map) m_map->takePicture();
}

gamemap::BoardSnapshot::~BoardSnapshot() {
    if (m_map) m_map->m_picture.taken = false;
}

void gamemap::takePicture() {
    m_picture.taken = false;
    const long long cells = static_cast<long long>(m_width) * m_height;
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
            return contains(m_active, sole) ? sole : nullptr;
        }
    }
    for (mapObject* object : m_active) {
        if (object->isOnPos(x, y)) return object;
    }
    return nullptr;
}

mapObject* gamemap::getMapObjectByIndex(int index) const {
    if (index < 0 || index >= mapObjectCount()) return nullptr;
    return m_active[static_cast<size_t>(index)];
}

bool gamemap::testPositionPlaced(int x, int y, mapObject* object) const {
    if (object && !object->isSolid()) return true;
    if (m_picture.taken && isInMap(x, y)) {
        const size_t at = static_cast<size_t>(y) * m_width + x;
        const int blockers = m_picture.blockers[at];
        return blockers == 0 || (blockers == 1 && m_picture.firstBlocker[at] == object);
    }
    // Validity is a virtual call and asking it has no effect: the cell and
    // the cheap tests first.
    auto blocks = [object](const mapObject* other) {
        return other != object && other->isValid() && other->isSolid();
    };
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

void gamemap::unplaceObject(mapObject* object) {
    auto it = std::find(m_placed.begin(), m_placed.end(), object);
    if (it == m_placed.end()) return;
    m_placed.erase(it);
    indexCell(object, object->getPositionX(), object->getPositionY(), -1);
}

void gamemap::moveObject(mapObject* object, int fromX, int fromY, int toX, int toY) {
    indexCell(object, fromX, fromY, -1);
    indexCell(object, toX, toY, 1);
}

void gamemap::indexCell(mapObject* object, int x, int y, int delta) {
    if (m_cells.empty() || !isInMap(x, y)) return;
    IndexedCell& cell = m_cells[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
    cell.count += delta;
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
    return cell ? cell->count : -1;
}

void gamemap::sortMapObject() {
    std::stable_sort(m_active.begin(), m_active.end(), [](const mapObject* a, const mapObject* b) {
        if (a->getActionPriority() != b->getActionPriority()) {
            return a->getActionPriority() > b->getActionPriority();
        }
        return a->getTag() < b->getTag();
    });
}

void gamemap::processTeamObject() {
    struct Team {
        mapObject* leader = nullptr;
        std::vector<mapObject*> members;
    };
    std::map<int, Team> teams;
    for (mapObject* object : m_active) {
        const int number = object->getTeamNum();
        if (number <= 0) continue;
        Team& team = teams[number / 100];
        if (number % 100 == 1) {
            team.leader = object;
        } else {
            team.members.push_back(object);
        }
    }
    for (auto& entry : teams) {
        Team& team = entry.second;
        if (!team.leader) continue;
        for (mapObject* member : team.members) {
            team.leader->addTeamObject(member);
            member->setTeamOwnerMapObject(team.leader);
        }
    }
}

void gamemap::addTriggledAction(const std::string& record) {
    if (!record.empty()) m_triggeredActions.push_back(record);
}

std::string gamemap::getTriggledAction() const { return records::join(m_triggeredActions); }

bool gamemap::getActedFlag(int race) const {
    return std::any_of(m_active.begin(), m_active.end(), [race](const mapObject* o) {
        return o->getRaceType() == race && o->isActed();
    });
}

std::string gamemap::dumpToString() const {
    std::string out = formatText("gamemap %p\n", static_cast<const void*>(this));
    appendText(out, "width %d height %d ControlledLine %d RaceMoveLimit %d\n", m_width, m_height,
               m_controlledLine, m_raceMoveLimit);
    for (const auto& entry : m_manualMarch) {
        appendText(out, "race %d, dir %d, range (%d, %d)\n", entry.first, entry.second.direction,
                   entry.second.a, entry.second.b);
    }
    for (const mapObject* object : m_active) out += object->dumpToString();
    for (const auto& entry : m_raceStatus) {
        appendText(out, "race %d, status %d\n", entry.first, entry.second);
    }
    return out;
}

}  // namespace CorvaneBattle
