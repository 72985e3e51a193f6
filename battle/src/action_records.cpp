/*
 * Builds the bracketed, comma-separated texts that battle phases return, using formatText with the
 * action and effect constants. join and append merge records and skip empty ones, so a step that
 * produced nothing leaves no stray comma. The object, cast, status and aura builders wrap a tag
 * and an action type around text already built by the effect, entry and cell builders. Argument
 * texts are inserted as given, so each caller must pass pieces already in their final form.
 */
#include "action_records.h"

#include "text_format.h"

namespace CorvaneBattle {
namespace records {

// --- Joining ---

std::string join(const std::vector<std::string>& list) {
    std::string joined;
    // Empty records vanish: {"", "a", "", "b"} gives "a,b", and a list of only empty strings gives
    // "".
    for (const std::string& record : list) append(joined, record);
    return joined;
}

void append(std::string& joined, const std::string& record) {
    // The comma goes only between two non-empty records. Without this check, skipped steps would
    // leave ",," or a leading comma.
    if (record.empty()) return;
    if (!joined.empty()) joined += ',';
    joined += record;
}

// An empty or all-empty list still gives "[]".
std::string list(const std::vector<std::string>& list) { return "[" + join(list) + "]"; }

// --- Object records ---

std::string object(int tag, int actionType, const std::string& text) {
    // This matches the two forms of mapObject::getAction. For example, tag 7 and type 3 with no
    // text give "[7,3]".
    if (text.empty()) return formatText("[%d,%d]", tag, actionType);
    return formatText("[%d,%d,%s]", tag, actionType, text.c_str());
}

std::string cast(int tag, int number, const std::string& results) {
    // results goes between the inner brackets unchanged, so the caller must already have joined
    // several results with ",".
    return formatText("[%d,%d,%d,[%s]]", tag, ACTION_CAST, number, results.c_str());
}

std::string castEffectValue(int ownerTag, int effectId, int tag, int kind, int value) {
    // This is a cast record with number 0 wrapping exactly one effect that holds one value entry.
    // It has the same inner shape as effectValue.
    return formatText("[%d,%d,%d,[[%d,[[%d,%d,%d]]]]]", ownerTag, ACTION_CAST, 0, effectId, tag, kind, value);
}

std::string statusTick(int tag, const std::string& results) {
    // This has the same layout as cast, but with ACTION_STATUS_EFFECT and the number fixed at 0.
    return formatText("[%d,%d,%d,[%s]]", tag, ACTION_STATUS_EFFECT, 0, results.c_str());
}

std::string statusChange(int tag, int added, int effectId) {
    return formatText("[%d,%d,[%d,%d,%d]]", tag, ACTION_DATA_SYN, EFFECT_STATUS, added, effectId);
}

std::string aura(int tag, const std::string& steps) {
    return formatText("[%d, %d,[%s]]", tag, ACTION_AURA_EFFECT, steps.c_str());
}

std::string raceResult(int race, int status, int marched, int acted) {
    return formatText("[%d,%d,%d,%d]", race, status, marched, acted);
}

// --- Action texts ---

std::string placement(int x, int y) { return formatText("%d,%d", x, y); }

// A path of one cell, written as a list holding a single [x,y] pair.
std::string march(int x, int y) { return formatText("[[%d,%d]]", x, y); }

std::string obstructedByObject(int tag) { return formatText("%d,%d", OBSTRUCT_OBJECT, tag); }

// The word is wrapped in double quotes so the record carries it as a string after the
// OBSTRUCT_GROUND code.
std::string obstructedByGround(const char* word) { return formatText("%d,\"%s\"", OBSTRUCT_GROUND, word); }

// --- Effect records ---

std::string effect(int effectId, const std::string& entries) {
    return formatText("[%d,[%s]]", effectId, entries.c_str());
}

std::string effect(int effectId, const std::string& first, const std::string& second) {
    return formatText("[%d,[%s,%s]]", effectId, first.c_str(), second.c_str());
}

std::string effectValue(int effectId, int tag, int kind, int value) {
    return formatText("[%d,[[%d,%d,%d]]]", effectId, tag, kind, value);
}

std::string effectValues(int effectId, int tag, int kind, int a, int b, int c) {
    return formatText("[%d,[[%d,%d,%d,%d,%d]]]", effectId, tag, kind, a, b, c);
}

std::string effectList(int effectId, int tag, int kind, const std::string& list) {
    return formatText("[%d,[[%d,%d,[%s]]]]", effectId, tag, kind, list.c_str());
}

std::string effectAtCell(int effectId, int tag, int x, int y, const std::string& sub) {
    return formatText("[%d,[[%d,%d,%d,%d,[%s]]]]", effectId, tag, EFFECT_GROUP, x, y, sub.c_str());
}

std::string effectCurve(int effectId, int tag, int a, int b, int c, const std::string& sub) {
    return formatText("[%d,[[%d,%d,%d,%d,%d,[%s]]]]", effectId, tag, EFFECT_GROUP, a, b, c, sub.c_str());
}

std::string effectBlast(int effectId, int tag, const std::string& damage, const std::string& others) {
    if (others.empty()) {
        // With no other results, the group holds only the damage sub-list at index 0. Otherwise
        // the others follow it inside the same group list.
        return formatText("[%d,[[%d,%d,[[%d,[%s]]]]]]", effectId, tag, EFFECT_GROUP, 0, damage.c_str());
    }
    return formatText("[%d,[[%d,%d,[[%d,[%s]],%s]]]]", effectId, tag, EFFECT_GROUP, 0, damage.c_str(), others.c_str());
}

std::string effectDrain(int effectId, int tag, const std::string& damage, int attackerTag, int heal) {
    // The damage entries come first, then one EFFECT_RESTORE entry for the attacker's tag carrying
    // the heal amount.
    return formatText("[%d,[[%d,%d,[%s,[%d,%d,%d]]]]]", effectId, tag, EFFECT_GROUP, damage.c_str(), attackerTag,
                      EFFECT_RESTORE, heal);
}

// --- Entries ---

std::string damage(int tag, int type, int kind, int amount) {
    return formatText("[%d,%d,%d,%d,%d]", tag, EFFECT_DAMAGE, type, kind, amount);
}

std::string dodged(int tag, const std::string& cell) {
    // A damage entry with type, kind and amount all 0, followed by the already formatted cell
    // text.
    return formatText("[%d,%d,%d,%d,%d,%s]", tag, EFFECT_DAMAGE, 0, 0, 0, cell.c_str());
}

// --- Cells and copies ---

std::string cell(int x, int y) { return formatText("[%d,%d]", x, y); }

std::string cellWithResult(int x, int y, const std::string& result) {
    return formatText("[%d,%d,[%s]]", x, y, result.c_str());
}

std::string cellThenRecord(int x, int y, const std::string& record) {
    return formatText("[%d,%d,%s]", x, y, record.c_str());
}

std::string summoned(int tag, int templateTag, int x, int y) {
    return formatText("[%d,%d,%d,%d]", tag, templateTag, x, y);
}

// This is the same record as the four-number form, plus a trailing skill text.
std::string summoned(int tag, int templateTag, int x, int y, const std::string& skill) {
    return formatText("[%d,%d,%d,%d,%s]", tag, templateTag, x, y, skill.c_str());
}

}  // namespace records
}  // namespace CorvaneBattle
