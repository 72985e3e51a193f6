// The abstract base of everything that stands on the battle grid: identity
// and side, cell and facing, life, skills, permission bits, statuses, team
// and summon links, and the object's current action record.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/base.h"

namespace CorvaneBattle {

class gamemap;
class mapControlledObject;
class mapSceneObject;
class mapObjStatusMgr;
class skillInfo;
struct rangeInfo;

class mapObject {
public:
    mapObject();
    // Unlinks the object from every team and summon link and from its map's
    // lists, tells the map's other objects, and expires the alive token.
    virtual ~mapObject();
    mapObject(const mapObject&) = delete;
    mapObject& operator=(const mapObject&) = delete;

    // --- Virtual operations, in slot order ---
    virtual std::string dumpToString() const;
    virtual bool isValid() const;
    virtual std::string requestBattleWithMapObject(mapObject* target, battleRequestType phase, int effectId);
    virtual std::string applyBattleWithMapObject(mapSceneObject* source, battleRequestType phase, int effectId);
    virtual std::string applyBattleWithMapObject(mapControlledObject* source, battleRequestType phase, int effectId);
    virtual std::string applyEffectByID(mapObject* source, int effectId);
    virtual std::string requestEffectByID(int effectId, Point cell);
    virtual std::string applyStatusEffectByID();
    virtual int calculateDamage(mapObject* attacker, DamageKind& kind, int& amount, int mode, float factor,
                                int armourRow, int extraAttack);
    virtual std::string applyEffectTypeDamage(DamageType type, DamageKind kind, int& amount, int noNinja,
                                              mapObject* source);
    virtual void onDestory(mapObject* killer);
    virtual void onAttack(mapObject* attacker);
    virtual int getSelectedValue(mapObject* attacker);
    virtual bool checkAStarNode(const Point& cell);
    virtual bool testStandOnGround(int x, int y, std::string& reason);
    virtual void setTotalMagicDefense(int value) = 0;
    virtual int getTotalMagicDefense() = 0;
    virtual void setTotalPhysicalDefense(int value) = 0;
    virtual int getTotalPhysicalDefense() = 0;
    virtual void setTotalMagicAttack(int value) = 0;
    virtual int getTotalMagicAttack() = 0;
    virtual void setTotalPhysicalAttack(int value) = 0;
    virtual int getTotalPhysicalAttack() = 0;
    virtual void setTotalHeal(int value) = 0;
    virtual int getTotalHeal() = 0;
    virtual void setTotalCureVal(int value) = 0;
    virtual int getTotalCureVal() = 0;

    // Called on every object of the map when `gone` is being deleted: drop
    // every pointer to it. The base drops team and summon links; classes
    // that keep further object pointers extend it.
    virtual void onMapObjectGone(mapObject* gone);

    // --- Plain accessors ---
    // The script-writable kind (mapObj_*). The object's class decides what it
    // is; the kind is only data.
    void setType(int kind) { m_type = kind; }
    int getType() const { return m_type; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    // Every move goes through here: the map's cell index follows it.
    void setPosition(int x, int y);
    int getPositionX() const { return m_x; }
    int getPositionY() const { return m_y; }
    Point getPosition() const { return Point(m_x, m_y); }
    bool isOnPos(int x, int y) const { return m_x == x && m_y == y; }
    void setDir(int x, int y) {
        m_dirX = x;
        m_dirY = y;
    }
    int getDirX() const { return m_dirX; }
    int getDirY() const { return m_dirY; }
    Point getDir() const { return Point(m_dirX, m_dirY); }
    void setRaceType(int race) { m_raceType = race; }
    int getRaceType() const { return m_raceType; }
    // Leaves the old map's cell index and joins the new one's.
    void setMapOwner(gamemap* map);
    gamemap* getMap() const { return m_map; }
    int getActionType() const { return m_actionType; }
    const std::string& getActionText() const { return m_actionText; }
    void setActed(bool acted) { m_acted = acted; }
    bool isActed() const { return m_acted; }
    int getTotalLife() const { return m_totalLife; }
    void setTotalLife(int life) { m_totalLife = life; }
    int getBaseLife() const { return m_baseLife; }
    void setBaseLife(int life) { m_baseLife = life; }
    int getCurLife() const { return m_curLife; }
    void setCurLife(int life) { m_curLife = life; }
    mapObjStatusMgr* getStatusMgr() const { return m_statusMgr.get(); }
    void setUnitLevel(int level) { m_unitLevel = level; }
    int getUnitLevel() const { return m_unitLevel; }
    void setSolid(bool solid) { m_solid = solid; }
    bool isSolid() const { return m_solid; }
    int getMovePoint() const { return m_movePoint; }
    void setMovePoint(int points) { m_movePoint = points; }
    void setAutoMove(bool autoMove) { m_autoMove = autoMove; }
    bool getAutoMove() const { return m_autoMove; }
    void setActionStrategy(int strategy) { m_actionStrategy = strategy; }
    int getActionStrategy() { return m_actionStrategy; }
    void setForceValid(bool force) { m_forceValid = force; }
    bool getForceValid() const { return m_forceValid; }
    void setMaxTargetCount(int count) { m_maxTargetCount = count; }
    int getMaxTargetCount() const { return m_maxTargetCount; }
    void setActionPriority(int priority) { m_actionPriority = priority; }
    int getActionPriority() const { return m_actionPriority; }
    void setArmorType(int type) { m_armorType = type; }
    int getArmorType() const { return m_armorType; }
    void setTeamNum(int team) { m_teamNum = team; }
    int getTeamNum() const { return m_teamNum; }
    void setActiveRoundCount(int count) { m_activeRoundCount = count; }
    int getActiveRoundCount() const { return m_activeRoundCount; }
    void setTargetNumber(int number) { m_targetNumber = number; }
    int getTargetNumber() const { return m_targetNumber; }
    void setHideFlag(bool hide) { m_hideFlag = hide; }
    bool getHideFlag() const { return m_hideFlag; }

    // --- Ranges (not owned; null for an unknown id) ---
    void setTargetSearchRange(int rangeId);
    void setActiveRange(int rangeId);
    const rangeInfo* getTargetSearchRange() const { return m_targetSearchRange; }
    const rangeInfo* getActiveRange() const { return m_activeRange; }

    // --- Sides and area queries (map_object_targeting.cpp) ---
    // EFFECT_TARGET_ALLIANCE when the max target count is negative, else
    // EFFECT_TARGET_ENEMY.
    int getEffectTargetType() const;
    // Whether `other` is on `side` as this object sees it (chaos, charm).
    bool isEffectTargetType(mapObject* other, int side);
    // The map's area query around this object; EFFECT_TARGET_DEFAULT becomes
    // this object's own side rule.
    void getMapObjectInRange(const std::vector<mapObject*>& candidates, const rangeInfo* range,
                             std::vector<mapObject*>& out, int test, int side);

    // --- Action record ---
    // Formats the text, stores type and text, and sets acted unless the type
    // is ACTION_NONE, ACTION_STATUS_EFFECT, ACTION_AURA_EFFECT or
    // ACTION_DATA_SYN. A ready text is passed as the argument of "%s".
    void setAction(int type, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // "[tag,type]" or "[tag,type,text]", whole.
    std::string getAction() const;

    // --- Permission bits (mapObj_Control_*) ---
    void addControlStatus(int bits) { m_controlStatus |= bits; }
    void removeControlStatus(int bits) { m_controlStatus &= ~bits; }
    // True when all of the given bits are set (so 0 is always true).
    bool testControlStatus(int bits) const { return (m_controlStatus & bits) == bits; }
    int getControlStatus() const { return m_controlStatus; }

    // --- Statuses ---
    bool testStatusEffect(int type) const;
    void refreshStatusEffect();

    // --- Skills (map_object_skills.cpp) ---
    // Takes ownership; by id: 300001 and above an aura skill, 200001-300000
    // a passive skill, 100001-200000 the default skill.
    void addSkill(skillInfo* skill);
    // Appends a new empty skill unless one of that id exists.
    void addSkill(int id, int type);
    void addSkillEffectInfo(int id, int effectId, int rate);
    // Applies the id rules to every skill held, without appending.
    void initSkillInfo();
    // 0: the default skill; otherwise the first skill of that id; or null.
    skillInfo* getSkillInfo(int id) const;
    const std::vector<std::unique_ptr<skillInfo>>& getSkills() const { return m_skills; }

    // --- Skill use and target choice (map_object_skill_use.cpp) ---
    std::string requestBattleWithMapObjects(std::vector<mapObject*> candidates, int effectId, bool limitTargets);
    std::string requestSkillResult(int skillId, const std::vector<mapObject*>& candidates, bool limitTargets);
    std::string requestSkillResult(int skillId, bool limitTargets);
    // The battle phase's use of the default skill against its targets: the
    // effects rolled by the battle-phase rule, their non-empty results
    // joined by ",". Empty without a default skill.
    std::string requestDefaultSkillEffects(const std::vector<mapObject*>& targets);
    void getRandPos(int rangeId, int count, std::vector<Point>& out, bool walkableOnly);

    // --- Life (map_object_life.cpp) ---
    // Damage or heal; HP triggers after damage; onDestory on a fall to 0.
    // Returns whether the current life changed.
    bool updateCurLife(int amount, bool isDamage, mapObject* source);
    // Total life from base life with the life auras and statuses; current
    // life rescaled to it.
    void updateLife();

    // --- Teams and summons ---
    void addTeamObject(mapObject* member);
    bool isTeamObjectLeader() const { return !m_teamMembers.empty(); }
    bool isTeamObjectMember() const { return m_teamOwner != nullptr; }
    mapObject* getTeamOwnerMapObject() const { return m_teamOwner; }
    void setTeamOwnerMapObject(mapObject* leader) { m_teamOwner = leader; }
    const std::map<int, mapObject*>& getTeamObjects() const { return m_teamMembers; }
    void addSummonedObject(mapObject* summoned);
    void updateSummoningInfo(int tag);
    mapObject* getSummonOwnerMapObject() const { return m_summonOwner; }
    void setSummonOwnerMapObject(mapObject* owner) { m_summonOwner = owner; }
    const std::map<int, mapObject*>& getSummonedObjects() const { return m_summonedObjects; }

    // --- Movement and copies ---
    // A random free neighbouring cell in x, y; the object does not move.
    bool randomMoveMapObject(int& x, int& y);
    // A new object of the source's class not yet on any map; null for a
    // class that is neither a unit nor a scene object.
    static std::unique_ptr<mapObject> cloneObject(mapObject* source);
    void copyMapObjectProperties(mapObject* source);

    // Expires when the object is deleted: handles held outside the library
    // keep a weak reference to it and check it before every use.
    std::weak_ptr<const void> aliveToken() const { return m_alive; }

protected:
    int m_type = mapObj_actors;
    int m_tag = 0;
    int m_x = 0;  // written through setPosition only
    int m_y = 0;
    int m_raceType = -1;
    int m_dirX = 1;
    int m_dirY = 1;
    int m_actionType = ACTION_NONE;
    std::string m_actionText;
    int m_movePoint = 1;
    bool m_autoMove = true;
    int m_maxTargetCount = 0;
    int m_actionPriority = 0;
    int m_totalLife = 0;
    int m_curLife = 0;
    int m_baseLife = 0;
    int m_unitLevel = 0;
    int m_targetNumber = 0;
    int m_controlStatus = mapObj_Control_NONE;
    bool m_solid = true;
    bool m_acted = false;
    bool m_forceValid = false;
    int m_actionStrategy = 0;
    int m_armorType = 0;
    int m_teamNum = 0;
    bool m_hideFlag = false;
    int m_activeRoundCount = 0;
    gamemap* m_map = nullptr;  // written through setMapOwner only
    std::vector<std::unique_ptr<skillInfo>> m_skills;
    skillInfo* m_defaultSkill = nullptr;
    const rangeInfo* m_targetSearchRange = nullptr;
    const rangeInfo* m_activeRange = nullptr;
    std::unique_ptr<mapObjStatusMgr> m_statusMgr;
    std::map<int, mapObject*> m_summonedObjects;  // not owned
    std::map<int, mapObject*> m_teamMembers;      // not owned
    mapObject* m_summonOwner = nullptr;
    mapObject* m_teamOwner = nullptr;

private:
    void applySkillIdRules(skillInfo* skill);

    std::shared_ptr<const int> m_alive;
};

}  // namespace CorvaneBattle
