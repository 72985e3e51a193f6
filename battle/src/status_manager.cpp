// The status manager of one map object: adding, refreshing, walking and
// querying the statuses of its table.
#include "battle/status.h"

#include <algorithm>
#include <cstdio>

#include "action_records.h"
#include "battle/tables.h"

namespace CorvaneBattle {

mapObjStatusMgr::mapObjStatusMgr(mapObject* holder) : m_holder(holder) {}

mapObjStatusMgr::~mapObjStatusMgr() = default;

int mapObjStatusMgr::addStatus(int effectId, int ownerId, int power) {
    TableValues* effects = TableValuesManager::getInstance()->getTableValues(0);
    const TableValueRecord* row = effects ? effects->getRecord(effectId) : nullptr;
    if (!row) {
        std::printf("fail to get effect %d", effectId);
        return 0;
    }
    if (row->getValue("effect") != STATUS_COEXIST) return 0;
    return addCoexistStatus(m_table[STATUS_COEXIST], row, ownerId, power);
}

int mapObjStatusMgr::addCoexistStatus(TypeTable& table, const TableValueRecord* row, int ownerId, int power) {
    if (!row) return 0;
    const int effectId = row->getValue("id");
    const int type = row->getValue("typeid");
    StatusList& list = table[type][ownerId];
    for (const auto& status : list) {
        if (status->getEffectID() == effectId) {
            status->setTurnsLeft(row->getValue("data1"));
            status->setPower(std::max(status->getPower(), power));
            return 0;
        }
    }
    const int data[6] = {row->getValue("data1"), row->getValue("data2"), row->getValue("data3"),
                         row->getValue("data4"), row->getValue("data5"), row->getValue("data6")};
    list.push_back(std::make_unique<mapObjStatus>(effectId, type, ownerId, data, power));
    list.back()->onAddEffectMapObject(m_holder);
    return 1;
}

std::string mapObjStatusMgr::updateStatus() {
    std::vector<std::string> texts;
    // A tick may run effects that add statuses to this table: new map
    // entries leave the walk's iterators valid, and a list is walked by
    // index and searched again for the ticked status before it is erased.
    for (auto& byEffect : m_table) {
        for (auto& byType : byEffect.second) {
            for (auto& byOwner : byType.second) {
                StatusList& list = byOwner.second;
                for (size_t i = 0; i < list.size();) {
                    mapObjStatus* status = list[i].get();
                    texts.push_back(status->onStatusEffectMapObject(m_holder));
                    auto at = std::find_if(list.begin(), list.end(), [status](const std::unique_ptr<mapObjStatus>& s) {
                        return s.get() == status;
                    });
                    if (at == list.end()) continue;  // gone: go on with what stands in its place
                    i = static_cast<size_t>(at - list.begin());
                    if (status->getTurnsLeft() != 0) {
                        ++i;
                        continue;
                    }
                    // Out of the table first, so that the remove step sees the
                    // holder without it.
                    std::unique_ptr<mapObjStatus> removed = std::move(*at);
                    list.erase(at);
                    removed->onStatusRemoveFromMapObject(m_holder);
                }
            }
        }
    }
    return records::join(texts);
}

void mapObjStatusMgr::refreshStatusEffect() {
    for (auto& byEffect : m_table) {
        auto dodge = byEffect.second.find(STATUS_NINJA);
        if (dodge == byEffect.second.end()) continue;
        for (auto& byOwner : dodge->second) {
            for (auto& status : byOwner.second) status->setPower(0);
        }
    }
}

int mapObjStatusMgr::getDataWithStatusType(int type, int index) const {
    long long sum = 0;
    for (const auto& byEffect : m_table) {
        auto found = byEffect.second.find(type);
        if (found == byEffect.second.end()) continue;
        for (const auto& byOwner : found->second) {
            for (const auto& status : byOwner.second) sum += status->getData(index);
        }
    }
    return static_cast<int>(sum);
}

bool mapObjStatusMgr::testStatus(int type) const { return getStatusByType(type) != nullptr; }

mapObjStatus* mapObjStatusMgr::getStatusByType(int type) const {
    for (const auto& byEffect : m_table) {
        auto found = byEffect.second.find(type);
        if (found == byEffect.second.end()) continue;
        for (const auto& byOwner : found->second) {
            if (!byOwner.second.empty()) return byOwner.second.front().get();
        }
    }
    return nullptr;
}

}  // namespace CorvaneBattle
