// The one place that writes the battle's records: the texts through which
// every step of a battle reaches the scripts, which parse them. Nothing else
// in the library spells out a record.
//
// The grammar: a record opens with "[", holds comma-separated items without
// blanks (decimal integers, nested bracketed lists and, in march texts only,
// double-quoted words) and closes with "]". The aura record is the one
// exception, with a blank after its first comma.
//
//   object record   [tag,action type] or [tag,action type,action text]
//   cast record     [tag,ACTION_CAST,number,[results]]
//   status tick     [tag,ACTION_STATUS_EFFECT,0,[results]]
//   status change   [tag,ACTION_DATA_SYN,[EFFECT_STATUS,added,effect id]]
//   aura record     [tag, ACTION_AURA_EFFECT,[steps]]
//   race result     [race,status,marched,acted]
//   effect record   [effect id,[entries]]
//   entry           [tag,EFFECT_* kind,...]   one object's share of an effect
//   damage entry    [tag,EFFECT_DAMAGE,damage type,damage kind,amount]
//   cell            [x,y], [x,y,[result]] or [x,y,result]
//   summoned copy   [tag,template tag,x,y] or [tag,template tag,x,y,skill]
//
// Records of one phase, and results inside a list, are joined by ",". No
// record is ever cut short.
#pragma once

#include <string>
#include <vector>

#include "battle/base.h"

namespace CorvaneBattle {
namespace records {

// --- Joining ---

// The non-empty records joined by ",".
std::string join(const std::vector<std::string>& list);
// Appends `record` to `joined` after a "," when both hold something.
void append(std::string& joined, const std::string& record);
// "[" + the non-empty records joined by "," + "]".
std::string list(const std::vector<std::string>& list);

// --- Object records: the acting object's tag, then an action type ---

// "[tag,type]" when the text is empty, else "[tag,type,text]".
std::string object(int tag, int actionType, const std::string& text);
// "[tag,ACTION_CAST,number,[results]]": a skill's cast (number: the skill id)
// or a record raised outside it (number 0: triggers, help attacks).
std::string cast(int tag, int number, const std::string& results);
// "[owner,ACTION_CAST,0,[[effect id,[[tag,kind,value]]]]]": a status or aura
// acting outside the current cast (absorption, revival).
std::string castEffectValue(int ownerTag, int effectId, int tag, int kind, int value);
// "[tag,ACTION_STATUS_EFFECT,0,[results]]": a turn's status tick.
std::string statusTick(int tag, const std::string& results);
// "[tag,ACTION_DATA_SYN,[EFFECT_STATUS,added,effect id]]": a status was added
// (1) to or removed (0) from the object.
std::string statusChange(int tag, int added, int effectId);
// "[tag, ACTION_AURA_EFFECT,[steps]]", with its one blank.
std::string aura(int tag, const std::string& steps);
// "[race,status,marched,acted]": one side in the battle result.
std::string raceResult(int race, int status, int marched, int acted);

// --- Action texts (the third item of an object record) ---

// "x,y": where an object is placed.
std::string placement(int x, int y);
// "[[x,y],[x,y],...]": the cells of an approach; `cellAt(i)` gives the i-th
// of `count` cells as a Point.
template <class CellAt>
std::string approach(int count, CellAt cellAt);
// "[[x,y]]": one step of a march.
std::string march(int x, int y);
// "OBSTRUCT_OBJECT,tag": a march stopped by an object.
std::string obstructedByObject(int tag);
// "OBSTRUCT_GROUND,\"word\"": a march stopped by the map's edge
// ("boundary") or by the front bound ("redline").
std::string obstructedByGround(const char* word);

// --- Effect records: the effect id, then the list of entries ---

// "[id,[entries]]".
std::string effect(int effectId, const std::string& entries);
// "[id,[first,second]]": two objects' entries (collision, life exchange).
std::string effect(int effectId, const std::string& first, const std::string& second);
// "[id,[[tag,kind,value]]]".
std::string effectValue(int effectId, int tag, int kind, int value);
// "[id,[[tag,kind,a,b,c]]]".
std::string effectValues(int effectId, int tag, int kind, int a, int b, int c);
// "[id,[[tag,kind,[list]]]]".
std::string effectList(int effectId, int tag, int kind, const std::string& list);
// "[id,[[tag,EFFECT_GROUP,x,y,[sub]]]]": knock-back, the attacker's step.
std::string effectAtCell(int effectId, int tag, int x, int y, const std::string& sub);
// "[id,[[tag,EFFECT_GROUP,a,b,c,[sub]]]]": a curve with its three values.
std::string effectCurve(int effectId, int tag, int a, int b, int c, const std::string& sub);
// "[id,[[tag,EFFECT_GROUP,[[0,[damage]]]]]]", or with the others' results
// "[id,[[tag,EFFECT_GROUP,[[0,[damage]],others]]]]": a blast.
std::string effectBlast(int effectId, int tag, const std::string& damage, const std::string& others);
// "[id,[[tag,EFFECT_GROUP,[damage,[attacker tag,EFFECT_RESTORE,heal]]]]]":
// life drain.
std::string effectDrain(int effectId, int tag, const std::string& damage, int attackerTag, int heal);

// --- Entries ---

// "[tag,EFFECT_DAMAGE,type,kind,amount]".
std::string damage(int tag, int type, int kind, int amount);
// "[tag,EFFECT_DAMAGE,0,0,0,cell]": a hit dodged to `cell`.
std::string dodged(int tag, const std::string& cell);

// --- Cells and copies ---

// "[x,y]".
std::string cell(int x, int y);
// "[x,y,[result]]": a cell whose object received an effect.
std::string cellWithResult(int x, int y, const std::string& result);
// "[x,y,result]": a ground cell and the record of what ran there.
std::string cellThenRecord(int x, int y, const std::string& record);
// "[tag,template tag,x,y]".
std::string summoned(int tag, int templateTag, int x, int y);
// "[tag,template tag,x,y,skill]": the copy and its first skill's record.
std::string summoned(int tag, int templateTag, int x, int y, const std::string& skill);

// --- Template definitions ---

template <class CellAt>
std::string approach(int count, CellAt cellAt) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += ",";
        const Point at = cellAt(i);
        text += cell(at.x, at.y);
    }
    text += "]";
    return text;
}

}  // namespace records
}  // namespace CorvaneBattle
