// Statuses: timed conditions on one map object, made from effect rows, and
// the per-object manager that holds them in a keyed table.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CorvaneBattle {

class mapObject;
class TableValueRecord;

class mapObjStatus {
public:
    // turnsLeft starts at data[0] ("data1").
    mapObjStatus(int effectId, int type, int ownerId, const int (&data)[6], int power);

    int getEffectID() const { return m_effectId; }
    int getType() const { return m_type; }
    // Tag of the object that caused the status.
    int getOwnerID() const { return m_ownerId; }
    int getTurnsLeft() const { return m_turnsLeft; }
    void setTurnsLeft(int turns) { m_turnsLeft = turns; }
    // i = 0 for "data1" up to 5 for "data6"; any other index gives 0.
    int getData(int i) const { return i >= 0 && i < 6 ? m_data[i] : 0; }
    int getPower() const { return m_power; }
    void setPower(int power) { m_power = power; }
    // Valid while turnsLeft is not 0.
    bool isValid() const { return m_turnsLeft != 0; }

    // Steps by type (status_steps.cpp): added to and removed from the holder,
    // the per-turn tick, and the triggered behaviour.
    void onAddEffectMapObject(mapObject* holder);
    void onStatusRemoveFromMapObject(mapObject* holder);
    std::string onStatusEffectMapObject(mapObject* holder);
    std::string onStatusEffectTriggle(mapObject* holder);

private:
    int m_effectId;
    int m_type;
    int m_ownerId;
    int m_turnsLeft;
    int m_data[6];
    int m_power;
};

class mapObjStatusMgr {
public:
    using StatusList = std::vector<std::unique_ptr<mapObjStatus>>;
    using OwnerTable = std::map<int, StatusList>;  // owner id -> statuses
    using TypeTable = std::map<int, OwnerTable>;   // status type -> owners
    using Table = std::map<int, TypeTable>;        // status_effect -> types

    explicit mapObjStatusMgr(mapObject* holder);
    ~mapObjStatusMgr();
    mapObjStatusMgr(const mapObjStatusMgr&) = delete;
    mapObjStatusMgr& operator=(const mapObjStatusMgr&) = delete;

    // 1 when a new status was made; 0 when the row is missing ("fail to get
    // effect %d" is printed), the status was refreshed, or the row's
    // "effect" is not STATUS_COEXIST.
    int addStatus(int effectId, int ownerId, int power);
    // The coexisting add on `table` (the part under STATUS_COEXIST).
    int addCoexistStatus(TypeTable& table, const TableValueRecord* row, int ownerId, int power);

    // One turn of every status; the non-empty tick texts joined by ",".
    std::string updateStatus();
    // Clears the power of every dodge status (start of the holder's turn).
    void refreshStatusEffect();

    // Queries over both status_effect keys and every owner; validity is not
    // looked at.
    int getDataWithStatusType(int type, int index) const;
    bool testStatus(int type) const;
    mapObjStatus* getStatusByType(int type) const;

    mapObject* getHolder() const { return m_holder; }
    Table& getTable() { return m_table; }
    const Table& getTable() const { return m_table; }

private:
    Table m_table;
    mapObject* m_holder;
};

}  // namespace CorvaneBattle
