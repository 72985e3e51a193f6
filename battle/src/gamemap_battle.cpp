// The battle phase: every sensitive object takes its turn (statuses, targets,
// the treasure rule, the default skill, the attack trigger, the triggered
// records, the status tick).
#include <string>
#include <vector>

#include "action_records.h"
#include "battle/aura.h"
#include "battle/gamemap.h"
#include "battle/map_object.h"
#include "battle/scene_object.h"
#include "battle/skill_info.h"
#include "battle/status.h"

namespace CorvaneBattle {

namespace {

bool isTreasure(const mapSceneObject* scene) {
    return scene && scene->getSceneObjectType() == SCENE_OBJECT_TYPE_TREASURE;
}

}  // namespace

void gamemap::treasureTurn(mapSceneObject* treasure, const std::vector<mapObject*>& targets) {
    const int count = static_cast<int>(targets.size());
    mapObject* holder = nullptr;
    if (treasure->getEffectObj()) {
        // The owning race keeps it through its last target in reach.
        const int owned = treasure->getOwnedRace();
        for (mapObject* target : targets) {
            if (target->getRaceType() == owned) holder = target;
        }
        if (!holder) treasure->setEffectObj(nullptr);
    }
    if (!holder) holder = targets[static_cast<size_t>(randGet(count))];
    treasure->setEffectObj(holder);

    if (treasure->getEffectTurnCounts() > 5) {
        const int winner = holder->getRaceType();
        for (auto& entry : m_raceStatus) entry.second = entry.first == winner ? 2 : 1;
    }
}

void gamemap::battleTurn(mapObject* object, std::vector<mapObject*>& targets) {
    // 1. The turn count and the statuses' start of turn.
    object->setActiveRoundCount(object->getActiveRoundCount() + 1);
    object->refreshStatusEffect();

    // 2. Targets.
    targets.clear();
    if (object->testControlStatus(mapObj_Control_ATK)) {
        object->getMapObjectInRange(m_sensitive, object->getTargetSearchRange(), targets, EFFECT_TARGET_TEST_ALL,
                                    EFFECT_TARGET_DEFAULT);
    }

    // 3. A treasure in reach of anyone spends its turn on its holder.
    auto* scene = dynamic_cast<mapSceneObject*>(object);
    if (isTreasure(scene) && !targets.empty()) {
        treasureTurn(scene, targets);
        return;
    }

    // 4. The default skill. Its id is read before its effects run.
    if (const skillInfo* skill = object->getSkillInfo(0)) {
        const int skillId = skill->getSkillID();
        const std::string text = object->requestDefaultSkillEffects(targets);
        if (!text.empty()) {
            m_actionResults.push_back(records::cast(object->getTag(), skillId, text));
        }
    }

    // 5. The attack trigger.
    mapObjStatus* trigger = object->getStatusMgr()->getStatusByType(SKILL_EFFECT_ATK_TRIGGER);
    if (trigger && trigger->isValid()) {
        const int owner = trigger->getOwnerID();  // read before the status acts
        const std::string text = trigger->onStatusEffectTriggle(object);
        if (!text.empty()) {
            addTriggledAction(records::cast(owner, 0, text));
        }
    }

    // 6. What was raised during the turn, as one record.
    flushTriggledActions();

    // 7. The status tick; a scene object with nobody in reach lets go of its
    // holder instead.
    if (scene && targets.empty() && scene->getEffectObj()) {
        scene->setEffectObj(nullptr);
        return;
    }
    const std::string text = object->applyStatusEffectByID();
    if (!text.empty()) {
        m_actionResults.push_back(records::statusTick(object->getTag(), text));
    } else {
        object->setAction(ACTION_NONE, "%s", "");
    }
}

void gamemap::beginRoundBattle() {
    m_actionResults.clear();
    const std::string auras = m_auraMgr->refreshAuraEffect();
    if (!auras.empty()) m_actionResults.push_back(auras);
    // Records raised since the last phase (setup, direct skill requests) are
    // reported here, after the aura record, rather than dropped. The aura
    // refresh itself raises none.
    flushTriggledActions();

    // Objects that die during another's turn stay listed and are skipped.
    // Indexes, not iterators: nothing may remove a sensitive object during
    // the phase, but a walk by index stays sound if it ever did.
    std::vector<mapObject*> targets;
    for (size_t i = 0; i < m_sensitive.size(); ++i) {
        mapObject* object = m_sensitive[i];
        if (object && object->isValid()) battleTurn(object, targets);
    }
    // The last turn's status tick may have raised records after its flush.
    flushTriggledActions();

    processActivingObject();
}

}  // namespace CorvaneBattle
