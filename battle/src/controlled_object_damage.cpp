// What a hit does to a unit: its damage formula (damage_formula.cpp), the
// damage pipeline (dodge by status, absorption, hurt swap), the death
// handling and the help attack.
#include <algorithm>

#include "action_records.h"
#include "battle/aura.h"
#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/status.h"
#include "damage_formula.h"

namespace CorvaneBattle {

namespace {

// The first status of the type when it is still valid.
mapObjStatus* validStatus(const mapObject* object, int type) {
    mapObjStatus* status = object->getStatusMgr()->getStatusByType(type);
    return status && status->isValid() ? status : nullptr;
}

// The first aura of the type covering the tag when it is still valid.
mapAura* validAura(const gamemap* map, int type, int tag) {
    const mapAuraMgr* auras = map ? map->getMapAuraMgr() : nullptr;
    mapAura* aura = auras ? auras->getAuraByType(type, tag) : nullptr;
    return aura && aura->isValid() ? aura : nullptr;
}

// The owner of an aura when it is another unit on the map.
mapControlledObject* otherUnitOwner(const gamemap* map, const mapAura* aura, int notTag) {
    if (!map || !aura || aura->getOwnerID() == notTag) return nullptr;
    return dynamic_cast<mapControlledObject*>(map->getMapObjectByTag(aura->getOwnerID()));
}

void addTriggered(gamemap* map, const std::string& record) {
    if (map) map->addTriggledAction(record);
}

}  // namespace

int mapControlledObject::calculateDamage(mapObject* attacker, DamageKind& kind, int& amount, int mode, float factor,
                                         int armourRow, int extraAttack) {
    return damageFormula(*this, this, attacker, kind, amount, mode, factor, armourRow, extraAttack);
}

std::string mapControlledObject::applyEffectTypeDamage(DamageType type, DamageKind kind, int& amount, int noNinja,
                                                       mapObject* attacker) {
    // 1. Nothing to take.
    if (amount <= 0) {
        if (kind == DAMAGE_MISS || amount == 0) {
            return records::damage(m_tag, type, kind, amount);
        }
        return {};
    }

    // 2. Dodge by status.
    if (noNinja == 0) {
        if (mapObjStatus* ninja = m_statusMgr->getStatusByType(STATUS_NINJA)) {
            const std::string text = ninja->onStatusEffectTriggle(this);
            if (!text.empty()) {
                amount = 0;
                return records::dodged(m_tag, text);
            }
        }
    }

    // 3. Absorption.
    if (mapObjStatus* absorb = validStatus(this, STATUS_ABSORB)) {
        if (absorb->getPower() >= 1) {
            const int absorbed = std::min(absorb->getPower(), amount);
            amount -= absorbed;
            absorb->setPower(std::max(0, absorb->getPower() - absorbed));
            addTriggered(m_map, records::castEffectValue(absorb->getOwnerID(), absorb->getEffectID(), m_tag,
                                                         EFFECT_ABSORB, absorbed));
        }
    }

    // 4. Hurt swap. A share handed over is not handed on again.
    if (amount >= 1 && !m_receivingHurtShare) {
        const mapAura* swap = validAura(m_map, AURA_HURT_SWAP, m_tag);
        if (mapControlledObject* owner = otherUnitOwner(m_map, swap, m_tag)) {
            int share = MulDiv(amount, swap->getData(2), 100);
            amount = MulDiv(amount, swap->getData(1), 100);
            owner->m_receivingHurtShare = true;
            const std::string ownerRecord =
                owner->applyEffectTypeDamage(DAMAGE_DD, DAMAGE_COMMON, share, noNinja, attacker);
            owner->m_receivingHurtShare = false;
            std::string record = records::damage(m_tag, DAMAGE_DD, DAMAGE_COMMON, amount);
            // An owner's empty record (a share below 0) leaves no dangling comma.
            records::append(record, ownerRecord);
            owner->updateCurLife(share, true, attacker);
            return record;
        }
    }

    // 5. The plain record.
    return records::damage(m_tag, type, kind, amount);
}

void mapControlledObject::onDestory(mapObject* killer) {
    // 1. Kill heal of the killer.
    if (killer) {
        if (mapObjStatus* heal = validStatus(killer, STATUS_KILL_HEAL)) {
            const std::string text = heal->onStatusEffectTriggle(killer);
            addTriggered(m_map, records::cast(heal->getOwnerID(), 0, text));
        }
    }
    // 2. Death trigger.
    if (mapObjStatus* trigger = validStatus(this, SKILL_EFFECT_DEATH_TRIGGER)) {
        const std::string text = trigger->onStatusEffectTriggle(this);
        setForceValid(true);
        addTriggered(m_map, records::cast(trigger->getOwnerID(), 0, text));
    }
    // 3. Fission.
    if (mapObjStatus* fission = validStatus(this, STATUS_FISSION)) {
        const std::string text = fission->onStatusEffectTriggle(this);
        addTriggered(m_map, records::cast(fission->getOwnerID(), 0, text));
    }
    // 4. Revive aura, once.
    if (mapAura* revive = validAura(m_map, AURA_REVIVE, m_tag)) {
        const int life = MulDiv(m_totalLife, revive->getData(2), 100);
        setCurLife(life);
        addTriggered(m_map,
                     records::castEffectValue(revive->getOwnerID(), revive->getEffectID(), m_tag, EFFECT_REVIVE, life));
        revive->setValid(false);
    }
    // 5. The summoner forgets it.
    if (m_summonOwner) m_summonOwner->updateSummoningInfo(m_tag);
    // 6. A leader takes its team along, without their own death handling.
    for (const auto& member : m_teamMembers) {
        if (member.second) member.second->setCurLife(0);
    }
}

void mapControlledObject::onAttack(mapObject* attacker) {
    // A help attack raises no further help attack on this unit.
    if (!attacker || m_inHelpAttack) return;
    const mapAura* help = validAura(m_map, AURA_HELP_ATTACK, attacker->getTag());
    mapControlledObject* owner = otherUnitOwner(m_map, help, attacker->getTag());
    if (!owner) return;
    m_inHelpAttack = true;
    const std::string text = applyEffectByID(owner, 0);
    m_inHelpAttack = false;
    addTriggered(m_map, records::cast(owner->getTag(), 0, text));
}

}  // namespace CorvaneBattle
