/*
 * Tests the battle table readers and the start-up loading built on them. Each reader test runs a
 * list of cases: it feeds raw bytes to a fresh parser and checks two things. The first is whether
 * the parser accepted the format. The second is a plain map snapshot of what was stored, so a
 * whole table compares in one EXPECT_EQ. The Loading fixture destroys the three singletons before
 * and after each test and restores the global strWorkingPath. It does this because initMapInfo
 * fills them only once. initIn points the working path at a temporary directory and returns
 * whatever start-up printed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "battle/base.h"
#include "battle/file_crypto.h"
#include "battle/tables.h"
#include "crypto/xxtea.h"
#include "temp_dir.h"
#include "xxtea_encrypt.h"

using namespace CorvaneBattle;
using lumira_testing::TempDir;

namespace {

// Reinterprets the string's own storage as unsigned bytes without copying. The pointer is valid
// only while s lives, and callers pass the size separately.
const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

using Rows = std::map<int, std::map<std::string, int>>;

// Copies each record's column-to-value map under its id. Comparing this snapshot shows both which
// rows exist and which columns each row kept.
Rows rowsOf(const TableValues& table) {
    Rows rows;
    for (const auto& [id, record] : table.getRecords()) rows[id] = record->getValues();
    return rows;
}

// Puts a CR before every LF, so "a\nb\n" becomes "a\r\nb\r\n". The CRLF cases use it to show that
// CRLF input parses exactly like LF input.
std::string crlf(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Forty characters whose value is 12 only if all of them are read. In the 31-byte cut case only
// the first 31 zeros survive, so the expected value is 0.
const std::string k40Digits = std::string(38, '0') + "12";

}  // namespace

// ---- TableValues ---------------------------------------------------------

TEST(TableValues, ReadFromDataCases) {
    // supported is the expected return of readFromData. rows is the expected snapshot afterwards,
    // which is empty for every rejected input.
    struct Case {
        const char* what;
        std::string data;
        bool supported;
        Rows rows;
    };
    // The first line names the columns and the second line is skipped. Other cases put just "x"
    // there, showing its contents are never used. Rows are keyed by the id column.
    const std::string basic = "id\ttypeid\tdata1\nint\tint\tint\n1\t16\t100\n2\t8\t-5\n";
    const Rows basicRows = {{1, {{"id", 1}, {"typeid", 16}, {"data1", 100}}},
                            {2, {{"id", 2}, {"typeid", 8}, {"data1", -5}}}};
    // Taken together, the cases say this. A blank line still makes a row, with id 0 and only an id
    // column. The first row for an id and the leftmost column of a name win. Numbers skip leading
    // blanks, accept a sign and stop at the first non-digit; no digits give 0, and 99999999999
    // clamps to INT_MAX. Rejected inputs are empty text, a BOM, a blank before "id", "ID", and
    // "id" with no line end.
    const Case cases[] = {
        {"LF", basic, true, basicRows},
        {"CRLF", crlf(basic), true, basicRows},
        {"no final LF", "id\tv\n\n5\t25", true, {{5, {{"id", 5}, {"v", 25}}}}},
        {"final LF adds no row", "id\tv\nx\n1\t2\n", true, {{1, {{"id", 1}, {"v", 2}}}}},
        {"data ends in a TAB", "id\tv\nx\n1\t2\n3\t", true, {{1, {{"id", 1}, {"v", 2}}}}},
        {"trailing TAB on a line", "id\tv\nx\n1\t2\t\n", true, {{1, {{"id", 1}, {"v", 2}}}}},
        {"more cells than names", "id\tv\nx\n1\t2\t3\t4\n", true, {{1, {{"id", 1}, {"v", 2}}}}},
        {"blank line",
         "id\tv\nx\n1\t2\n\n3\t4\n",
         true,
         {{0, {{"id", 0}}}, {1, {{"id", 1}, {"v", 2}}}, {3, {{"id", 3}, {"v", 4}}}}},
        {"blank CRLF line", "id\tv\r\nx\r\n\r\n", true, {{0, {{"id", 0}}}}},
        {"duplicate id: first wins", "id\tv\nx\n1\t2\n1\t3\n", true, {{1, {{"id", 1}, {"v", 2}}}}},
        {"repeated name: leftmost wins", "id\tv\tv\nx\n1\t2\t3\n", true, {{1, {{"id", 1}, {"v", 2}}}}},
        {"empty name is a name", "id\t\tv\nx\n1\t2\t3\n", true, {{1, {{"id", 1}, {"", 2}, {"v", 3}}}}},
        {"short row", "id\tv\tw\nx\n1\t2\n", true, {{1, {{"id", 1}, {"v", 2}}}}},
        {"numbers",
         "id\ta\tb\tc\td\te\tf\nx\n 4\t -7\t+8\t12abc\tabc\t9\r\t99999999999\n",
         true,
         {{4, {{"id", 4}, {"a", -7}, {"b", 8}, {"c", 12}, {"d", 0}, {"e", 9}, {"f", INT_MAX}}}}},
        {"header CR is not kept", "id\r\nx\r\n7\r\n", true, {{7, {{"id", 7}}}}},
        {"cells cut at 31 bytes",
         "id\t" + std::string(40, 'a') + "\nx\n1\t" + k40Digits + "\n",
         true,
         {{1, {{"id", 1}, {std::string(31, 'a'), 0}}}}},
        {"header only", "id\tv\nint\tint\n", true, {}},
        {"one header line", "id\tv\n", true, {}},
        {"empty", "", false, {}},
        {"BOM", "\xEF\xBB\xBFid\tv\nx\n1\t2\n", false, {}},
        {"blank before id", " id\tv\nx\n1\t2\n", false, {}},
        {"case matters", "ID\tv\nx\n1\t2\n", false, {}},
        {"no column name", "id", false, {}},
    };
    // Each case gets a new table so no rows carry over, and c.what labels any failure.
    for (const Case& c : cases) {
        TableValues table;
        EXPECT_EQ(table.readFromData(bytes(c.data), c.data.size()), c.supported) << c.what;
        EXPECT_EQ(rowsOf(table), c.rows) << c.what;
    }
}

// Checks single lookups. A missing column reads as 0, the same as a stored 0, so a value alone
// cannot show whether a column exists. An unknown id gives nullptr.
TEST(TableValues, Lookups) {
    const std::string data = "id\tv\nx\n1\t0\n";
    TableValues table;
    ASSERT_TRUE(table.readFromData(bytes(data), data.size()));
    ASSERT_NE(table.getRecord(1), nullptr);
    EXPECT_EQ(table.getRecord(1)->getValue("v"), 0);
    EXPECT_EQ(table.getRecord(1)->getValue("missing"), 0);
    EXPECT_EQ(table.getRecord(2), nullptr);

    // insert does not overwrite: after inserting 1 then 2 under "a", the record still holds 1.
    TableValueRecord record;
    record.insert("a", 1);
    record.insert("a", 2);
    EXPECT_EQ(record.getValue("a"), 1);
}

// ---- ranges --------------------------------------------------------------

namespace {

// Holds a range's type and flat number list. operator== is there so maps of Shape compare in
// EXPECT_EQ.
struct Shape {
    int type;
    std::vector<int> list;
    bool operator==(const Shape& o) const { return type == o.type && list == o.list; }
};
using Shapes = std::map<int, Shape>;

// Besides copying, this checks that each map key equals the id stored in its range.
Shapes shapesOf(const BattleData& data) {
    Shapes shapes;
    for (const auto& [id, range] : data.getRanges()) {
        EXPECT_EQ(range->id, id);
        shapes[id] = {range->type, range->list};
    }
    return shapes;
}

}  // namespace

TEST(BattleData, ReadRangeCases) {
    struct Case {
        const char* what;
        std::string data;
        bool supported;
        Shapes shapes;
    };
    // Columns are rangeId, type, then shape, and later columns such as note are ignored. A shape
    // is either a plain comma list like "0,0,1" or bracketed pairs like "[0,1],[0,2]" flattened to
    // {0,1,0,2}. A bare "5" gives {5} and an empty shape cell gives {0}.
    const std::string basic =
        "rangeId\ttype\tshape\tnote\nint\tint\tstring\tstring\n"
        "1\t2\t0,0,1\t9\n"
        "2\t1\t[0,1],[0,2]\n"
        "3\t4\t[-1,1],[1,-1]\n"
        "4\t3\t5\n"
        "5\t3\t\n"
        "6\t9\t[1,2]\n";
    const Shapes basicShapes = {{1, {2, {0, 0, 1}}}, {2, {1, {0, 1, 0, 2}}}, {3, {4, {-1, 1, 1, -1}}},
                                {4, {3, {5}}},       {5, {3, {0}}},          {6, {9, {1, 2}}}};
    // Unlike TableValues, a duplicate keeps the first row and a blank line adds nothing. A row
    // with no shape cell is dropped. Reading of bracketed items stops at a blank after a comma.
    // Items with a non-number, a single number or more than 31 bytes are skipped, so
    // "[a,1],[2,3],[4]" gives {2,3}.
    const Case cases[] = {
        {"LF", basic, true, basicShapes},
        {"CRLF", crlf(basic), true, basicShapes},
        {"no final LF", "rangeId\tt\ts\nx\n7\t1\t[3,4]", true, {{7, {1, {3, 4}}}}},
        {"duplicate: first wins", "rangeId\tt\ts\nx\n7\t1\t[3,4]\n7\t1\t[5,6]\n", true, {{7, {1, {3, 4}}}}},
        {"short diamond", "rangeId\tt\ts\nx\n7\t2\t1,2\n", true, {{7, {2, {1, 2}}}}},
        {"blank after comma", "rangeId\tt\ts\nx\n7\t1\t[0,1], [0,2]\n", true, {{7, {1, {0, 1}}}}},
        {"item without numbers", "rangeId\tt\ts\nx\n7\t1\t[a,1],[2,3],[4]\n", true, {{7, {1, {2, 3}}}}},
        {"item over 31 bytes",
         "rangeId\tt\ts\nx\n7\t1\t[1," + std::string(40, ' ') + "2],[5,6]\n",
         true,
         {{7, {1, {5, 6}}}}},
        {"row ends before shape", "rangeId\tt\ts\nx\n7\t2\n\n8\t3\t4\n", true, {{8, {3, {4}}}}},
        {"data ends in a TAB", "rangeId\tt\ts\nx\n7\t1\t[3,4]\t", true, {{7, {1, {3, 4}}}}},
        {"data ends in a TAB before the shape", "rangeId\tt\ts\nx\n7\t1\t", true, {}},
        {"BOM", "\xEF\xBB\xBFrangeId\tt\ts\nx\n7\t3\t4\n", false, {}},
        {"header only", "rangeId\tt\ts\nx\n", true, {}},
        {"wrong first name", "id\tt\ts\nx\n7\t3\t4\n", false, {}},
        {"empty", "", false, {}},
    };
    for (const Case& c : cases) {
        BattleData data;
        EXPECT_EQ(data.readRangeFromData(bytes(c.data), c.data.size()), c.supported) << c.what;
        EXPECT_EQ(shapesOf(data), c.shapes) << c.what;
    }
}

// Each "[1,1]," adds 6 bytes. The loop runs while size+6 <= 2047, so it stops at 341 items and
// 2046 bytes. "[9,9]" then brings the cell to 2051 bytes, and the last stored value must still be
// 1.
TEST(BattleData, RangeShapeCellHolds2047Bytes) {
    std::string shape;
    while (shape.size() + 6 <= 2047) shape += "[1,1],";
    shape += "[9,9]";  // beyond the limit
    const std::string text = "rangeId\tt\ts\nx\n7\t1\t" + shape + "\n";
    BattleData data;
    ASSERT_TRUE(data.readRangeFromData(bytes(text), text.size()));
    const rangeInfo* range = data.getRanges().at(7).get();
    ASSERT_FALSE(range->list.empty());
    EXPECT_EQ(range->list.back(), 1);
}

// Builds ranges by hand and lists which points of an 11 by 11 grid around origin (10,20) fall
// inside. Points are visited row by row, so expected lists are in y-then-x order.
TEST(RangeInfo, IsInRange) {
    auto range = [](int type, std::vector<int> list) {
        rangeInfo r;
        r.type = type;
        r.list = std::move(list);
        return r;
    };
    const rangeInfo diamond = range(2, {0, 0, 1});
    const rangeInfo square = range(4, {-1, 1, 1, -1});
    const rangeInfo inverted = range(4, {-1, -1, 1, 1});
    const rangeInfo cells = range(1, {0, 1, 0, 2});
    const rangeInfo odd = range(1, {0, 1, 5});
    const rangeInfo single = range(3, {0});
    const rangeInfo shortDiamond = range(2, {0, 0});
    const rangeInfo shortRect = range(4, {-1, 1, 1});

    const Point origin(10, 20);
    // Collects every grid point that isInRange accepts for range r, seen from origin with
    // direction dir.
    auto inside = [&](const rangeInfo& r, Point dir) {
        std::vector<Point> found;
        for (int y = 15; y <= 25; ++y)
            for (int x = 5; x <= 15; ++x)
                if (r.isInRange(Point(x, y), origin, dir)) found.push_back(Point(x, y));
        return found;
    };
    // Type 2 with {0,0,1} gives the origin and its four neighbours, and direction (1,1) or (-1,-1)
    // makes no difference.
    const std::vector<Point> plus = {{10, 19}, {9, 20}, {10, 20}, {11, 20}, {10, 21}};
    EXPECT_EQ(inside(diamond, {1, 1}), plus);
    EXPECT_EQ(inside(diamond, {-1, -1}), plus);

    std::vector<Point> block;
    for (int y = 19; y <= 21; ++y)
        for (int x = 9; x <= 11; ++x) block.push_back(Point(x, y));
    // Type 4 with {-1,1,1,-1} gives the 3 by 3 block around the origin. Swapping the bounds to
    // {-1,-1,1,1} gives no cells at all.
    EXPECT_EQ(inside(square, {1, 1}), block);
    EXPECT_TRUE(inside(inverted, {1, 1}).empty());

    // Type 1 pairs follow the direction's y sign. The pairs (0,1),(0,2) land above the origin for
    // dir.y -1 and below it for +1. A trailing unpaired number is ignored.
    EXPECT_EQ(inside(cells, {1, -1}), (std::vector<Point>{{10, 18}, {10, 19}}));
    EXPECT_EQ(inside(cells, {1, 1}), (std::vector<Point>{{10, 21}, {10, 22}}));
    EXPECT_EQ(inside(odd, {1, 1}), (std::vector<Point>{{10, 21}}));
    // Type 3, lists too short for their type, an empty list and unknown type 7 all match nothing.
    EXPECT_TRUE(inside(single, {1, 1}).empty());
    EXPECT_TRUE(inside(shortDiamond, {1, 1}).empty());
    EXPECT_TRUE(inside(shortRect, {1, 1}).empty());
    EXPECT_TRUE(inside(range(1, {}), {1, 1}).empty());
    EXPECT_TRUE(inside(range(7, {0, 0}), {1, 1}).empty());

    // Far cells and large directions do not overflow.
    EXPECT_FALSE(square.isInRange(Point(INT_MAX, INT_MAX), Point(INT_MIN, INT_MIN), Point(INT_MAX, INT_MAX)));
    EXPECT_FALSE(diamond.isInRange(Point(INT_MAX, 0), Point(INT_MIN, 0), Point(1, 1)));
    // Offsets near the 64-bit limit against a negative centre, on both axes.
    const rangeInfo farCentre = range(2, {INT_MIN, INT_MIN, INT_MAX});
    // Origin INT_MAX and direction INT_MIN on both axes must not wrap around into a false match.
    EXPECT_FALSE(farCentre.isInRange(Point(INT_MIN, INT_MIN), Point(INT_MAX, INT_MAX), Point(INT_MIN, INT_MIN)));
    // With origin (0,0) and direction (1,1), the point is 5 rows from the (INT_MIN, INT_MIN)
    // offset. That is well within radius INT_MAX, so it must count as inside.
    EXPECT_TRUE(farCentre.isInRange(Point(INT_MIN, INT_MIN + 5), Point(0, 0), Point(1, 1)));
}

// ---- barriers ------------------------------------------------------------

namespace {

using Lists = std::map<int, std::vector<int>>;

// Like shapesOf, this also checks that each key equals the barrier's own id.
Lists listsOf(const BattleData& data) {
    Lists lists;
    for (const auto& [id, barrier] : data.getBarriers()) {
        EXPECT_EQ(barrier->id, id);
        lists[id] = barrier->list;
    }
    return lists;
}

}  // namespace

TEST(BattleData, ReadBarrierCases) {
    struct Case {
        const char* what;
        std::string data;
        bool supported;
        Lists lists;
    };
    // The first column is the id. Every number from the later cells joins one list, because TAB
    // and comma both separate pieces: "1,2\t3" gives {1,2,3}. An empty cell gives an empty list.
    const std::string basic = "id\tlist\tmore\nint\tstring\tstring\n7\t1,2\t3\n8\t1,2,3\n9\t\n";
    const Lists basicLists = {{7, {1, 2, 3}}, {8, {1, 2, 3}}, {9, {}}};
    // A blank line makes id 0 with an empty list. Pieces without leading digits are skipped, "-5x"
    // reads as -5, and a piece over 31 bytes is dropped.
    const Case cases[] = {
        {"LF", basic, true, basicLists},
        {"CRLF", crlf(basic), true, basicLists},
        {"more columns follow", "id\ta\tb\nx\n8\t1,2,3\t\n", true, {{8, {1, 2, 3}}}},
        {"no final LF", "id\ta\nx\n8\t1,2,3", true, {{8, {1, 2, 3}}}},
        {"data ends in a TAB", "id\ta\nx\n8\t1,2,3\t", true, {{8, {1, 2, 3}}}},
        {"duplicate: first wins", "id\ta\nx\n8\t1\n8\t2\n", true, {{8, {1}}}},
        {"blank line", "id\ta\nx\n\n8\t1\n", true, {{0, {}}, {8, {1}}}},
        {"pieces without numbers", "id\ta\nx\n8\ta,4,,-5x\n", true, {{8, {4, -5}}}},
        {"piece over 31 bytes", "id\ta\nx\n8\t" + std::string(35, ' ') + "1,2\n", true, {{8, {2}}}},
        {"wrong first name", "rangeId\ta\nx\n8\t1\n", false, {}},
        {"BOM", "\xEF\xBB\xBFid\ta\nx\n8\t1\n", false, {}},
    };
    for (const Case& c : cases) {
        BattleData data;
        EXPECT_EQ(data.readBarrierFromData(bytes(c.data), c.data.size()), c.supported) << c.what;
        EXPECT_EQ(listsOf(data), c.lists) << c.what;
    }
}

// ---- coefficients --------------------------------------------------------

namespace {

using Coefficients = std::map<int, std::vector<int>>;

// Flattens each coefficient to nine ints: id, then value1 to value8.
Coefficients coefficientsOf(const BattleTargetSelect& select) {
    Coefficients out;
    for (const auto& [key, c] : select.getCoefficients()) {
        out[key] = {c->id, c->value1, c->value2, c->value3, c->value4, c->value5, c->value6, c->value7, c->value8};
    }
    return out;
}

}  // namespace

TEST(BattleTargetSelect, ReadCoefficientCases) {
    struct Case {
        const char* what;
        std::string data;
        bool supported;
        Coefficients rows;
    };
    // Only the first line is a header here, and its column names are not used to place values. The
    // loading test fills value8 from a file that names only "id" and "w".
    const std::string header = "id\tw1\tw2\tw3\tw4\tw5\tw6\tw7\tw8\nint\n";
    const std::string basic = header + "1\t1\t2\t3\t4\t5\t6\t7\t8\t9\n2\t5\n";
    const Coefficients basicRows = {{1, {1, 1, 2, 3, 4, 5, 6, 7, 8}}, {2, {2, 5, 0, 0, 0, 0, 0, 0, 0}}};
    // A tenth number is ignored and missing values stay 0. Unlike the other readers, the last row
    // for an id wins. An empty cell is skipped, but a non-number ends the line. Only the first 255
    // bytes of a line count: with 251 spaces, byte 255 is the TAB after "1", so the "2" is lost.
    // With 252 spaces, only the "1" of "12" is kept.
    const Case cases[] = {
        {"LF, ten numbers, short line after long", basic, true, basicRows},
        {"CRLF", crlf(basic), true, basicRows},
        {"last wins", header + "3\t1\n3\t2\n", true, {{3, {3, 2, 0, 0, 0, 0, 0, 0, 0}}}},
        {"empty cell skipped", header + "3\t\t7\n", true, {{3, {3, 7, 0, 0, 0, 0, 0, 0, 0}}}},
        {"stops at a non-number", header + "3\tabc\t7\n", true, {{3, {3, 0, 0, 0, 0, 0, 0, 0, 0}}}},
        {"blank line", header + "\n3\t1\n", true, {{0, {0, 0, 0, 0, 0, 0, 0, 0, 0}}, {3, {3, 1, 0, 0, 0, 0, 0, 0, 0}}}},
        {"no final LF", header + "3\t1", true, {{3, {3, 1, 0, 0, 0, 0, 0, 0, 0}}}},
        {"data ends in a TAB", header + "3\t1\t", true, {{3, {3, 1, 0, 0, 0, 0, 0, 0, 0}}}},
        {"line cut at 255 bytes",
         header + "3\t" + std::string(251, ' ') + "1\t2\n",
         true,
         {{3, {3, 1, 0, 0, 0, 0, 0, 0, 0}}}},
        {"line past 255 bytes",
         header + "3\t" + std::string(252, ' ') + "12\t2\n",
         true,
         {{3, {3, 1, 0, 0, 0, 0, 0, 0, 0}}}},
        {"header only", header, true, {}},
        {"BOM", "\xEF\xBB\xBF" + header + "3\n", false, {}},
    };
    for (const Case& c : cases) {
        BattleTargetSelect select;
        EXPECT_EQ(select.readCoefficientFromData(bytes(c.data), c.data.size()), c.supported) << c.what;
        EXPECT_EQ(coefficientsOf(select), c.rows) << c.what;
    }
}

// ---- loading through the singletons ----------------------------------------
// The singletons load once: each case starts and ends without them.

namespace {

// Files in the order start-up reads them. FilesLoadInOrder expects its failure messages in this
// order, and the first five are table indices 0 to 4.
const char* const kAllFiles[] = {
    "data/battleEffect",    "data/battleSkill",        "data/battleStatusEffect", "data/trackEffect",
    "data/battleSkillAttr", "data/battleObjRangeInfo", "data/barrierType",        "data/BattleUnitSelectScale",
};

// initMapInfo finds its files through the global strWorkingPath, not through its argument. The
// tests pass "ignored" or nullptr and see the same loading.
std::string initIn(const TempDir& dir) {
    strWorkingPath = dir.prefix();
    testing::internal::CaptureStdout();
    initMapInfo("ignored");
    return testing::internal::GetCapturedStdout();
}

// The singletons load on first start-up only, so each test must start and end without them.
class Loading : public ::testing::Test {
protected:
    void SetUp() override { dropTables(); }
    void TearDown() override {
        dropTables();
        strWorkingPath = previousPath_;
    }
    static void dropTables() {
        TableValuesManager::destroyInstance();
        BattleData::destroyInstance();
        BattleTargetSelect::destroyInstance();
    }

private:
    // This is set when the fixture is built, before SetUp runs. TearDown puts it back so later
    // tests see the original working path.
    const std::string previousPath_ = strWorkingPath;
};

}  // namespace

// Mixes plain files with files made by encryptConfigured. Both kinds must load silently.
TEST_F(Loading, PlainAndEncryptedFiles) {
    TempDir dir;
    dir.write("data/battleEffect", "id\ttypeid\tdata1\nint\tint\tint\n1001\t16\t150\n");
    dir.write("data/battleSkill", crypto_testing::encryptConfigured("id\tv\nx\n1\t2\n"));
    dir.write("data/battleStatusEffect", "id\tv\nx\n3\t4\n");
    dir.write("data/trackEffect", "id\tdata1\nx\n5\t6\n");
    dir.write("data/battleSkillAttr", "id\tdata1\tdata2\nx\n7\t8\t9\n");
    dir.write("data/battleObjRangeInfo", crypto_testing::encryptConfigured("rangeId\tt\ts\nx\n1\t2\t0,0,1\n"));
    dir.write("data/barrierType", "id\tlist\nx\n1\t7,13\n");
    // The coefficient row is read by position. The eight values after id land in value1 to value8
    // even though the header names only one column.
    dir.write("data/BattleUnitSelectScale", "id\tw\nx\n1\t1\t2\t3\t4\t5\t6\t7\t8\n");
    EXPECT_EQ(initIn(dir), "");

    // Tables are indexed in kAllFiles order. Index 5 and negative indices give nullptr rather than
    // a table.
    TableValuesManager* tables = TableValuesManager::getInstance();
    auto value = [&](int table, int id, const char* column) {
        const TableValueRecord* record = tables->getTableValues(table)->getRecord(id);
        return record ? record->getValue(column) : -1;
    };
    EXPECT_EQ(value(0, 1001, "typeid"), 16);
    EXPECT_EQ(value(1, 1, "v"), 2);
    EXPECT_EQ(value(2, 3, "v"), 4);
    EXPECT_EQ(value(3, 5, "data1"), 6);
    EXPECT_EQ(value(4, 7, "data2"), 9);
    EXPECT_EQ(tables->getTableValues(5), nullptr);
    EXPECT_EQ(tables->getTableValues(-1), nullptr);

    ASSERT_NE(BattleData::getInstance()->getRangeInfo(1), nullptr);
    EXPECT_EQ(BattleData::getInstance()->getRangeInfo(1)->type, 2);
    // Barrier 1 holds 7 and 13. The catalog check is false for a value not listed and for an
    // unknown barrier id.
    EXPECT_TRUE(BattleData::isInBarrierCatalog(1, 13));
    EXPECT_FALSE(BattleData::isInBarrierCatalog(1, 8));
    EXPECT_FALSE(BattleData::isInBarrierCatalog(2, 7));
    ASSERT_NE(BattleTargetSelect::getInstance()->getCoefficient(1), nullptr);
    ASSERT_EQ(BattleTargetSelect::getInstance()->getCoefficient(1)->value8, 8);
    EXPECT_EQ(BattleTargetSelect::getInstance()->getCoefficient(2), nullptr);

    // A failed range lookup prints this message with no trailing newline and returns nullptr.
    testing::internal::CaptureStdout();
    EXPECT_EQ(BattleData::getInstance()->getRangeInfo(77), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "fail to get rangeinfo 77");

    // Loaded once: a new working path and a second start-up change nothing.
    TempDir other;
    // The new directory holds no files, yet nothing is printed and the old record is still there.
    // This shows the second call reads nothing.
    strWorkingPath = other.prefix();
    testing::internal::CaptureStdout();
    initMapInfo(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(TableValuesManager::getInstance()->getTableValues(0)->getRecord(1001), nullptr);
}

// With only the range file present, each other file prints its failure message in kAllFiles order,
// with no separator between messages. Missing files still leave five empty, non-null tables.
TEST_F(Loading, FilesLoadInOrder) {
    TempDir dir;
    dir.write("data/battleObjRangeInfo", "rangeId\tt\ts\nx\n");
    const std::string out = initIn(dir);
    std::string expected;
    for (const char* name : kAllFiles) {
        if (std::string(name) == "data/battleObjRangeInfo") continue;
        expected += "Get data from file(" + dir.prefix() + name + ") failed!";
    }
    EXPECT_EQ(out, expected);
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(TableValuesManager::getInstance()->getTableValues(i), nullptr) << i;
        EXPECT_TRUE(TableValuesManager::getInstance()->getTableValues(i)->getRecords().empty());
    }
}

// The barrier file exists, but without a range file it is never opened. No message names it and
// its entries are absent.
TEST_F(Loading, MissingRangeFileSkipsBarriers) {
    TempDir dir;
    dir.write("data/barrierType", "id\tlist\nx\n1\t7\n");
    const std::string out = initIn(dir);
    EXPECT_EQ(out.find("barrierType"), std::string::npos);
    EXPECT_FALSE(BattleData::isInBarrierCatalog(1, 7));
    EXPECT_EQ(BattleData::getInstance()->getBarrierInfo(1), nullptr);
}

// Each file fails in its own way: empty, a BOM, a directory, a sign followed by bytes that do not
// decrypt, ciphertext with its last 4 bytes cut off, a lone "rangeId", and "ID". Every table must
// end up empty.
TEST_F(Loading, BadFilesGiveEmptyTables) {
    TempDir dir;
    const std::string sign = crypto::configuredSign();
    dir.write("data/battleEffect", "");                                    // empty
    dir.write("data/battleSkill", "\xEF\xBB\xBFid\tv\nx\n1\t2\n");         // unsupported
    std::filesystem::create_directories(dir / "data/battleStatusEffect");  // a directory
    dir.write("data/trackEffect", sign + "\x01\x02\x03\x04\x05\x06\x07");  // does not decrypt
    const std::string truncated = crypto_testing::encryptConfigured("id\tv\nx\n1\t2\n");
    dir.write("data/battleSkillAttr", truncated.substr(0, truncated.size() - 4));
    dir.write("data/battleObjRangeInfo", "rangeId");  // no column name
    dir.write("data/barrierType", "id\tlist\nx\n1\t7\n");
    // Rejected because the first name must be lowercase "id".
    dir.write("data/BattleUnitSelectScale", "ID\nx\n1\n");
    const std::string out = initIn(dir);

    EXPECT_NE(out.find("no surpport format in data/battleSkill"), std::string::npos) << out;
    EXPECT_NE(out.find("Get data from file(" + dir.prefix() + "data/battleStatusEffect) failed!"), std::string::npos)
        << out;
    EXPECT_NE(out.find("no xxtea decode from data/trackEffect\n"), std::string::npos) << out;
    EXPECT_NE(out.find("no surpport format in data/battleObjRangeInfo"), std::string::npos) << out;
    EXPECT_NE(out.find("no surpport format in data/BattleUnitSelectScale"), std::string::npos) << out;
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(TableValuesManager::getInstance()->getTableValues(i)->getRecords().empty()) << i;
    }
    EXPECT_TRUE(BattleData::getInstance()->getRanges().empty());
    // The range file gave data, so the barrier file was still read.
    EXPECT_TRUE(BattleData::isInBarrierCatalog(1, 7));
    EXPECT_TRUE(BattleTargetSelect::getInstance()->getCoefficients().empty());
}

// Loads the sample bundle from the source tree. It must load without output and give data in every
// table. Range 1 must cover the cell right of the origin.
TEST_F(Loading, SampleBundle) {
    strWorkingPath = LUMIRA_SOURCE_DIR "/bundle/";
    testing::internal::CaptureStdout();
    initMapInfo(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(TableValuesManager::getInstance()->getTableValues(i)->getRecords().empty()) << i;
    }
    const rangeInfo* range = BattleData::getInstance()->getRangeInfo(1);
    ASSERT_NE(range, nullptr);
    EXPECT_TRUE(range->isInRange(Point(1, 0), Point(0, 0), Point(1, 1)));
    EXPECT_FALSE(BattleData::getInstance()->getBarriers().empty());
    EXPECT_NE(BattleTargetSelect::getInstance()->getCoefficient(1), nullptr);
}
