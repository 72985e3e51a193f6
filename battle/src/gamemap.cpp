// The map: its grid and sensitive rectangle, its lists of objects (adding,
// activating, deleting, looking up, ordering and grouping them into teams),
// the scene type names, its record lists and its dump.
#include "battle/gamemap.h"

#include <algorithm>
#include <climits>

#include "action_records.h"
#include "battle/astar.h"
#include "battle/aura.h"
#include "battle/map_object.h"
#include "text_format.h"

namespace CorvaneBattle {

namespace {
// Activated objects take tags counting up from here, one per activation over the map's life.
constexpr int kFirstActivatedTag = 10001;

// Removes every occurrence of the object, not just the first.
void eraseFrom(std::vector<mapObject*>& list, const mapObject* object) {
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
}
}  // namespace

const char* const GROUNDTYPE_MAGMA = "magma";
const char* const GROUNDTYPE_WATER = "water";
const char* const GROUNDTYPE_MONSTERTRAP = "monsterTrap";

const char* const gamemap::GROUNDTYPELIST[18] = {
    "none",  "tree",  "vertigoTrap", "magma", "monsterTrap", "cemetery", "cobweb",     "rock",   "springTrap",
    "thorn", "water", "house",       "bomb",  "treasure",    "money",    "healPotion", "scroll", "commonTrap"};

gamemap::gamemap() : m_auraMgr(std::make_unique<mapAuraMgr>(this)) {}

// The path searcher is built on first use only.
CAStar& gamemap::pathSearch() {
    if (!m_pathSearch) m_pathSearch = std::make_unique<CAStar>();
    return *m_pathSearch;
}

// The second loop ends only because setMapOwner(nullptr) takes the object out of m_placed, one per
// pass.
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

// Objects keep their positions; the cell index is rebuilt around them for the new size.
void gamemap::setMapSize(int width, int height) {
    m_width = width;
    m_height = height;
    rebuildCellIndex();
}

void gamemap::setSensitiveRange(int x, int y, int width, int height) {
    // Far bounds beyond the 32-bit range stop at its end.
    auto farBound = [](int start, int size) {
        // With x = INT_MAX - 5 and width 10 the sum passes INT_MAX in 64 bits and m_x1 becomes
        // INT_MAX.
        const long long bound = static_cast<long long>(start) + size;
        return static_cast<int>(std::min<long long>(std::max<long long>(bound, INT_MIN), INT_MAX));
    };
    m_x0 = x;
    m_x1 = farBound(x, width);
    m_y0 = y;
    m_y1 = farBound(y, height);
}

// Both bounds are inclusive: x 0 and width 10 cover x 0 to 10, eleven columns.
bool gamemap::isInSensitiveRange(int x, int y) const { return m_x0 <= x && x <= m_x1 && m_y0 <= y && y <= m_y1; }

// Takes ownership and sets this map as owner but lists the object nowhere; addMapObject and
// activeMapObjectByTag list it themselves.
mapObject* gamemap::adoptMapObject(std::unique_ptr<mapObject> object) {
    if (!object) return nullptr;
    mapObject* raw = object.get();
    raw->setMapOwner(this);
    m_owned[raw] = std::move(object);
    return raw;
}

// A null object returns nullptr and is listed nowhere.
mapObject* gamemap::addMapObject(std::unique_ptr<mapObject> object, bool active) {
    mapObject* raw = adoptMapObject(std::move(object));
    if (raw) (active ? m_active : m_inactive).push_back(raw);
    return raw;
}

// Objects this map does not own are left alone.
void gamemap::deleteMapObject(mapObject* object) {
    auto it = m_owned.find(object);
    if (it == m_owned.end()) return;
    std::unique_ptr<mapObject> doomed = std::move(it->second);
    m_owned.erase(it);
    doomed.reset();  // ~mapObject leaves the lists and unlinks itself
}

// Takes the object out of the cell index and every list, then tells each other owned object it is
// gone so none keeps a pointer to it.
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

// Looks only among inactive objects. A clone becomes a new owned object while the original stays
// inactive; otherwise the object itself leaves the inactive list. Either way it gets a fresh tag
// and waits in m_activating until processActivingObject.
mapObject* gamemap::activeMapObjectByTag(int tag, bool clone) {
    auto it =
        std::find_if(m_inactive.begin(), m_inactive.end(), [tag](const mapObject* o) { return o->getTag() == tag; });
    if (it == m_inactive.end()) return nullptr;
    mapObject* activated;
    if (clone) {
        activated = adoptMapObject(mapObject::cloneObject(*it));
        if (!activated) return nullptr;
    } else {
        activated = *it;
        m_inactive.erase(it);
    }
    // The first activation gets tag 10001, the next 10002.
    activated->setTag(kFirstActivatedTag + m_activationCount);
    ++m_activationCount;
    m_activating.push_back(activated);
    return activated;
}

// Pending objects join the active list before teams are built and the list is sorted, so both
// steps see them.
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

// Indexes the active list in its current sorted order.
mapObject* gamemap::getMapObjectByIndex(int index) const {
    if (index < 0 || index >= mapObjectCount()) return nullptr;
    return m_active[static_cast<size_t>(index)];
}

void gamemap::sortMapObject() {
    // Higher action priority goes first; equal priorities order by ascending tag.
    std::stable_sort(m_active.begin(), m_active.end(), [](const mapObject* a, const mapObject* b) {
        if (a->getActionPriority() != b->getActionPriority()) {
            return a->getActionPriority() > b->getActionPriority();
        }
        return a->getTag() < b->getTag();
    });
}

// Team number divided by 100 names the team and a remainder of 1 marks its leader: 301 and 302
// form team 3 led by 301. A team with no leader is left unlinked; with two leaders, the later in
// the list leads.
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

// Empty records are dropped.
void gamemap::addTriggledAction(const std::string& record) {
    if (!record.empty()) m_triggeredActions.push_back(record);
}

// Reads the pending records without clearing them.
std::string gamemap::getTriggledAction() const { return records::join(m_triggeredActions); }

// Moves all pending records into the results as one joined entry and clears them.
void gamemap::flushTriggledActions() {
    if (m_triggeredActions.empty()) return;
    std::string joined = records::join(m_triggeredActions);
    m_triggeredActions.clear();
    if (!joined.empty()) m_actionResults.push_back(std::move(joined));
}

std::string gamemap::dumpToString() const {
    std::string out = formatText("gamemap %p\n", static_cast<const void*>(this));
    appendText(out, "width %d height %d ControlledLine %d RaceMoveLimit %d\n", m_width, m_height, m_controlledLine,
               m_raceMoveLimit);
    for (const auto& entry : m_manualMarch) {
        appendText(out, "race %d, dir %d, range (%d, %d)\n", entry.first, entry.second.direction, entry.second.a,
                   entry.second.b);
    }
    for (const mapObject* object : m_active) out += object->dumpToString();
    for (const auto& entry : m_raceStatus) {
        appendText(out, "race %d, status %d\n", entry.first, entry.second);
    }
    return out;
}

}  // namespace CorvaneBattle
