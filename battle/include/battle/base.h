// Common ground of the battle library: the numbers shared with the scripts,
// the grid cell, small arithmetic and random helpers, the working path, the
// battle parameter table and the library's start-up.
#pragma once

#include <string>
#include <vector>

namespace CorvaneBattle {

// Each set in the order the scripts register it. Numbers missing from a set
// have no name and no meaning.

// Action types of action records.
enum {
    ACTION_NONE = 0,
    ACTION_PLACE = 1,
    ACTION_WAIT = 2,
    ACTION_MOVE = 3,
    ACTION_CAST = 4,
    ACTION_REMOVE = 5,
    ACTION_OBSTRUCT = 6,
    ACTION_STATUS_EFFECT = 7,
    ACTION_AURA_EFFECT = 8,
    ACTION_DATA_SYN = 9,
};

// Obstruction kinds of march records.
enum {
    OBSTRUCT_OBJECT = 0,  // blocked by an object
    OBSTRUCT_GROUND = 1,  // blocked by the map's edge or the front bound
};

// Effect result kinds of effect records.
enum {
    EFFECT_DAMAGE = 0,
    EFFECT_RESTORE = 1,
    EFFECT_BUFF = 2,
    EFFECT_STATUS = 3,
    EFFECT_GROUP = 4,
    EFFECT_AURA = 5,
    EFFECT_REVIVE = 6,
    EFFECT_SUMMON = 7,
    EFFECT_ABSORB = 8,
};

enum DamageType {
    DAMAGE_DD = 0,   // direct
    DAMAGE_DOT = 1,  // over time
    DAMAGE_EXTRA = 2,
};

enum DamageKind {
    DAMAGE_MISS = 0,
    DAMAGE_CRITICAL = 1,
    DAMAGE_COMMON = 2,
    DAMAGE_WITHOUTDOGGE = 3,
    DAMAGE_IMMUNITY = 5,
};

enum {
    BUFFTYPE_BUFF = 0,
    BUFFTYPE_DEBUFF = 1,
};

// Effect types: the "typeid" column of an effect row.
enum {
    SKILL_EFFECT_DEFAULT = 0,
    SKILL_EFFECT_COMATK = 1,
    SKILL_EFFECT_OFFSET = 3,
    SKILL_EFFECT_COLLIDE = 4,
    SKILL_EFFECT_BLOOD = 5,
    SKILL_EFFECT_CHAIN = 6,
    SKILL_EFFECT_BURN = 7,
    SKILL_EFFECT_HEAL = 8,
    SKILL_EFFECT_KILL = 9,
    SKILL_EFFECT_NINJA = 10,
    SKILL_EFFECT_DODGE = 11,
    SKILL_EFFECT_EXCHP = 12,
    SKILL_EFFECT_REVIVE = 13,
    SKILL_EFFECT_FROST = 14,
    SKILL_EFFECT_ATK_AURA = 15,
    SKILL_EFFECT_ATK = 16,
    SKILL_EFFECT_DESTROYBUILDING = 17,
    SKILL_EFFECT_HURTFACTOR = 18,
    SKILL_EFFECT_SUCK = 19,
    SKILL_EFFECT_CHARM = 20,
    SKILL_EFFECT_SCARE = 22,
    SKILL_EFFECT_HELP_ATTACK = 23,
    SKILL_EFFECT_HURT_SWAP = 26,
    SKILL_EFFECT_KILL_HEAL = 29,
    SKILL_EFFECT_DESTROY_HEAL = 30,
    SKILL_EFFECT_VERTIGO = 31,
    SKILL_EFFECT_BOMB = 33,
    SKILL_EFFECT_WINDWALK = 34,
    SKILL_EFFECT_SUMMONING = 35,
    SKILL_EFFECT_FISSION = 36,
    SKILL_EFFECT_FIXEDPATH = 37,
    SKILL_EFFECT_TARGET_FIXEDPATH = 38,
    SKILL_EFFECT_COMBINE_ONE = 39,
    SKILL_EFFECT_MAXHP_UP = 40,
    SKILL_EFFECT_MAXHP_ADD = 41,
    SKILL_EFFECT_SUBATK = 42,
    SKILL_EFFECT_RANGE_EFFECT = 43,
    SKILL_EFFECT_CHAOS = 45,
    SKILL_EFFECT_COMBINE_ALL = 46,
    SKILL_EFFECT_CROSS = 47,
    SKILL_EFFECT_ABSORB = 48,
    SKILL_EFFECT_DEATH_TRIGGER = 49,
    SKILL_EFFECT_HP_TRIGGER = 50,
    SKILL_EFFECT_ATK_TRIGGER = 51,
    SKILL_EFFECT_DEF = 52,
    SKILL_EFFECT_DEF_AURA = 53,
    SKILL_EFFECT_MARCH_TRIGGER = 54,
    SKILL_EFFECT_CHAIN_FIXEDPATH = 55,
    SKILL_EFFECT_LIFE_TRIGGER = 56,
    SKILL_EFFECT_MOVE_ATTACK = 57,
    SKILL_EFFECT_CURVE = 58,
    SKILL_EFFECT_GROUND_ATK = 59,
    SKILL_EFFECT_ACTIVE_HP_TRIGGER = 60,
};

// Permission bits of a map object.
enum {
    mapObj_Control_NONE = 0,
    mapObj_Control_MOVE = 1,
    mapObj_Control_ATK = 2,
    mapObj_Control_HIT = 4,
};

// How a status stacks with one of the same type.
enum status_effect {
    STATUS_COEXIST = 0,
    STATUS_MUTEX = 1,
};

// Status types: the numbers of the effect types they come from.
enum status_type {
    STATUS_ATK = 16,
    STATUS_HURTFACTOR = 18,
    STATUS_FROST = 14,
    STATUS_CHAIN = 6,
    STATUS_SCARE = 22,
    STATUS_VERTIGO = 31,
    STATUS_BURN = 7,
    STATUS_BLOOD = 5,
    STATUS_CHARM = 20,
    STATUS_CHAOS = 45,
    STATUS_ABSORB = 48,
    STATUS_DEF = 52,
    STATUS_MAXHP = 41,
    STATUS_WINDWALK = 34,
    STATUS_NINJA = 10,
    STATUS_KILL_HEAL = 29,
    STATUS_FISSION = 36,
    STATUS_DESTROYBUILDING = 17,
    STATUS_DESTROY_HEAL = 30,
    STATUS_RANGE_EFFECT = 43,
    STATUS_CROSS = 47,
};

enum aura_type {
    AURA_REVIVE = 13,
    AURA_MAXHP_UP = 40,
    AURA_ATK = 15,
    AURA_HELP_ATTACK = 23,
    AURA_HURT_SWAP = 26,
    AURA_DEF = 53,
};

// Which side an effect reaches.
enum effect_target_type {
    EFFECT_TARGET_DEFAULT = 0,
    EFFECT_TARGET_ENEMY = 1,
    EFFECT_TARGET_ALLIANCE = 2,
    EFFECT_TARGET_ALL = 3,
};

// Tests an area query applies (bits).
enum effect_target_test {
    EFFECT_TARGET_TEST_VALID = 1,
    EFFECT_TARGET_TEST_SELF = 2,
    EFFECT_TARGET_TEST_ATTACK = 4,
    EFFECT_TARGET_TEST_ALL = 65535,
};

enum {
    SCENE_OBJECT_TYPE_NONE = 0,
    SCENE_OBJECT_TYPE_TREE = 1,
    SCENE_OBJECT_TYPE_VERTIGOTRAP = 2,
    SCENE_OBJECT_TYPE_MAGMA = 3,
    SCENE_OBJECT_TYPE_MONSTERTRAP = 4,
    SCENE_OBJECT_TYPE_CEMETERY = 5,
    SCENE_OBJECT_TYPE_COBWEB = 6,
    SCENE_OBJECT_TYPE_ROCK = 7,
    SCENE_OBJECT_TYPE_SPRINGTRAP = 8,
    SCENE_OBJECT_TYPE_THORN = 9,
    SCENE_OBJECT_TYPE_WATER = 10,
    SCENE_OBJECT_TYPE_HOUSE = 11,
    SCENE_OBJECT_TYPE_BOMB = 12,
    SCENE_OBJECT_TYPE_TREASURE = 13,
    SCENE_OBJECT_TYPE_MONEY = 14,
    SCENE_OBJECT_TYPE_HP = 15,
    SCENE_OBJECT_TYPE_SCROLL = 16,
    SCENE_OBJECT_TYPE_COMMONTRAP = 17,
};

// Object kinds.
enum {
    mapObj_actors = 0,      // unit (mapControlledObject)
    mapObj_dynamicObj = 1,  // scene object (mapSceneObject)
};

enum battleRequestType {
    battleRequestType_EffectTest = 0,
    battleRequestType_EffectResult = 1,
};

// Movement modes: the second argument of beginRoundMove.
enum {
    move_strategy_manual = 0,
    move_strategy_autoMonster = 1,
    move_strategy_autoPlayer = 2,
};

// Race march kinds.
enum {
    race_move_type_manual = 0,
    race_move_type_auto = 1,
    race_move_type_holdPos = 2,
};

// A grid cell.
struct Point {
    int x;
    int y;

    Point() : x(0), y(0) {}
    Point(int px, int py) : x(px), y(py) {}
};

inline bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const Point& a, const Point& b) { return !(a == b); }
// x first, then y: lets cells key ordered containers.
inline bool operator<(const Point& a, const Point& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }

// The eight neighbour steps, direction 0 to 7. One copy per translation unit.
static constexpr int _DELTA_X[8] = {0, -1, -1, -1, 0, 1, 1, 1};
static constexpr int _DELTA_Y[8] = {1, 1, 0, -1, -1, -1, 0, 1};

// n <= 0: the raw rand() value; otherwise a value in 0 .. n - 1. Always
// consumes exactly one rand() value.
int randGet(int n);

// a * b / c computed in 64 bits, truncated toward zero, cut to 32 bits.
// c = 0 gives 0.
int MulDiv(int a, int b, int c);

// v raised to lo, then lowered to hi (hi wins when lo > hi).
int clamp(int v, int lo, int hi);

// Appends the cells of the line from `from` (excluded) to `to` (included).
void getLinearGrating(const Point& from, const Point& to, std::vector<Point>& out);

// Prefix of every data file name, joined without a separator. Empty at start.
extern std::string strWorkingPath;

// Stores the working path and installs a new default logger on "zb_log.txt"
// (relative to the current directory). A null path counts as empty.
void setWorkingPath(const char* path);

// The working path followed by the name.
std::string getFullPath(const char* name);

// Reads the whole file at getFullPath(name). Returns a buffer the caller
// releases with delete[] (not terminated) and the bytes read in *size, or
// null with *size 0 when the file cannot be opened or is not a regular file.
unsigned char* getFileData(const char* name, const char* mode, unsigned long* size);

// Rows 1001-1006 and 1010-1013 store the seven values divided by 1000.0;
// other ids are ignored.
void setBattleParam(int id, int value1, int value2, int value3, int value4, int value5, int value6, int value7);

// Fills the seven references from a known row; otherwise leaves them as they are.
void getBattleParam(int id, float& p1, float& p2, float& p3, float& p4, float& p5, float& p6, float& p7);

// One value of a known row, column 0 to 6. An unknown id, or a column outside
// 0-6, gives 1.0.
float getBattleParamByIdx(int id, int column);

// Start-up: the reader's key and sign, the data tables, the random seed.
// The argument is not read.
void initMapInfo(const char* name);

}  // namespace CorvaneBattle
