// The battle data tables: five tables of named integer columns, the range
// shapes and barrier lists, and the target-preference coefficients. Each is a
// tab-separated text file read once through CCFileCrypto under the working
// path. Lookups hand out plain pointers that stay valid for the process.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/base.h"

namespace CorvaneBattle {

// Relative paths of the five TableValues tables, by index.
extern const char* const TableValuesDataFilePath[5];
constexpr int kTableValuesCount = 5;

// One row: column name -> value.
class TableValueRecord {
public:
    // 0 when the row has no such column.
    int getValue(const std::string& column) const;
    // Adds a cell; an existing cell of that name is kept.
    void insert(const std::string& column, int value);

    const std::map<std::string, int>& getValues() const { return m_values; }

private:
    std::map<std::string, int> m_values;
};

// One table: row id -> row.
class TableValues {
public:
    using RecordMap = std::map<int, std::unique_ptr<TableValueRecord>>;

    // Null when the table has no row of that id.
    TableValueRecord* getRecord(int id) const;

    // Reads the file through CCFileCrypto and parses it. False when there is
    // no data or the format is not supported (then "no surpport format in %s"
    // is printed).
    bool readFromFile(const char* path);
    // Parses a whole file's bytes; rows add to those already held. False: not
    // a supported format.
    bool readFromData(const unsigned char* data, unsigned long length);

    const RecordMap& getRecords() const { return m_records; }

private:
    RecordMap m_records;
};

class TableValuesManager {
public:
    // The first call creates the manager and loads the five tables.
    static TableValuesManager* getInstance();
    // Drops the manager and its tables: the next getInstance loads them
    // again. Pointers handed out before are no longer valid.
    static void destroyInstance();

    // The table of index 0-4, or null.
    TableValues* getTableValues(int index) const;

    // Loads the five tables in index order, keeping each even when unread.
    void init();

private:
    static std::unique_ptr<TableValuesManager> m_pInstance;
    std::map<int, std::unique_ptr<TableValues>> m_tables;
};

// A range shape. type 1: (x, y) pairs; 2: (cx, cy, r) diamond; 3: one
// number; 4: (x0, y0, x1, y1) rectangle.
struct rangeInfo {
    int type = 0;
    int id = 0;
    std::vector<int> list;

    // Whether `cell` lies in the shape placed at `origin` and turned by `dir`.
    bool isInRange(const Point& cell, const Point& origin, const Point& dir) const;
};

// A barrier catalogue entry: scene-object types.
struct barrierInfo {
    std::vector<int> list;
    int id = 0;
};

class BattleData {
public:
    using RangeMap = std::map<int, std::unique_ptr<rangeInfo>>;
    using BarrierMap = std::map<int, std::unique_ptr<barrierInfo>>;

    // The first call creates it and loads ranges, then barriers.
    static BattleData* getInstance();
    // As TableValuesManager::destroyInstance.
    static void destroyInstance();

    // Null, after printing "fail to get rangeinfo %d", for an unknown id.
    rangeInfo* getRangeInfo(int id) const;
    // Null for an unknown id.
    barrierInfo* getBarrierInfo(int id) const;
    // Whether the singleton's barrier entry of that id lists the value.
    static bool isInBarrierCatalog(int barrierId, int value);

    // Parse a whole file's bytes; false: not a supported format.
    bool readRangeFromData(const unsigned char* data, unsigned long length);
    bool readBarrierFromData(const unsigned char* data, unsigned long length);

    // Reads the range file, then (only when it gave data) the barrier file.
    void init();

    const RangeMap& getRanges() const { return m_ranges; }
    const BarrierMap& getBarriers() const { return m_barriers; }

private:
    static std::unique_ptr<BattleData> m_pInstance;
    RangeMap m_ranges;
    BarrierMap m_barriers;
};

class BattleTargetSelect {
public:
    // One coefficient row: its id (an actionStrategy number), then the
    // row's eight further numbers in column order.
    struct Coefficient {
        int id = 0;
        int value1 = 0;
        int value2 = 0;
        int value3 = 0;
        int value4 = 0;
        int value5 = 0;
        int value6 = 0;
        int value7 = 0;
        int value8 = 0;
    };
    using CoefficientMap = std::map<int, std::unique_ptr<Coefficient>>;

    // The first call creates it and loads the coefficients.
    static BattleTargetSelect* getInstance();
    // As TableValuesManager::destroyInstance.
    static void destroyInstance();

    // Null when there is none.
    Coefficient* getCoefficient(int key) const;

    // Parses a whole file's bytes; the last row of an id wins. False: not a
    // supported format.
    bool readCoefficientFromData(const unsigned char* data, unsigned long length);

    void init();

    const CoefficientMap& getCoefficients() const { return m_coefficients; }

private:
    static std::unique_ptr<BattleTargetSelect> m_pInstance;
    CoefficientMap m_coefficients;
};

// Relative paths of the other three files.
extern const char* const BattleRangeDataFilePath;
extern const char* const BattleBarrierDataFilePath;
extern const char* const BattleTargetSelectDataFilePath;

}  // namespace CorvaneBattle
