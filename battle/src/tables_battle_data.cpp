/*
 * Loads range shapes and barrier catalogs from two tab-separated data files into a lazily built
 * singleton, and tests cells against the range shapes. getInstance constructs the instance and
 * runs init once. init reads the range file and goes on to the barrier file only when the range
 * file's bytes were obtained. Rows are parsed cell by cell through forEachCell, and each shape
 * cell is decoded by the type read from the previous column of the same row. isInRange multiplies
 * the cell's offset from the origin by the direction, component by component, and checks the
 * result against the shape's number list.
 */
#include <cstdint>
#include <cstdio>

#include "battle/file_crypto.h"
#include "battle/tables.h"
#include "table_text.h"

namespace CorvaneBattle {

const char* const BattleRangeDataFilePath = "data/battleObjRangeInfo";
const char* const BattleBarrierDataFilePath = "data/barrierType";

namespace {

using namespace table_text;

std::size_t cut(std::size_t n, std::size_t limit) { return n < limit ? n : limit; }

// "[%d,%d]": appends x then y only when both are read.
void readPairItem(const char* text, std::size_t n, std::vector<int>& list) {
    // The item is cut to 31 bytes. "[3,-1]" appends 3 then -1, and "[3, 4]" works because the y
    // scan skips blanks; "[3 ,4]" and "[3]" add nothing, and the closing bracket is not checked.
    n = cut(n, kPieceLimit);
    if (n == 0 || text[0] != '[') return;
    std::size_t pos = 1;
    int x = 0;
    int y = 0;
    if (!scanNumber(text, n, &pos, &x)) return;
    if (pos >= n || text[pos] != ',') return;
    ++pos;
    if (!scanNumber(text, n, &pos, &y)) return;
    list.push_back(x);
    list.push_back(y);
}

// The shape cell, read by the row's type.
std::vector<int> readShape(int type, const char* text, std::size_t n) {
    std::vector<int> list;
    // This shape is centre x, centre y and radius: "1,2,5" gives {1,2,5}, while "1,2" keeps {1,2},
    // which isInRange then rejects.
    if (type == 2) {
        // "%d,%d,%d": keeps the numbers read before the first mismatch.
        std::size_t pos = 0;
        for (int k = 0; k < 3; ++k) {
            if (k > 0) {
                if (pos >= n || text[pos] != ',') break;
                ++pos;
            }
            int v = 0;
            if (!scanNumber(text, n, &pos, &v)) break;
            list.push_back(v);
        }
    } else if (type == 3) {
        std::size_t pos = 0;
        int v = 0;
        // A cell with no readable number still adds one entry, 0.
        list.push_back(scanNumber(text, n, &pos, &v) ? v : 0);
    } else {
        // Items are cut at each comma that stands directly before a '['.
        std::size_t itemStart = 0;
        // "[1,2],[3,4]" splits into "[1,2]" and "[3,4]". The comma between them belongs to neither
        // item, because the next item starts just after it.
        for (std::size_t i = 0; i + 1 < n; ++i) {
            if (text[i] == ',' && text[i + 1] == '[') {
                readPairItem(text + itemStart, i - itemStart, list);
                itemStart = i + 1;
            }
        }
        readPairItem(text + itemStart, n - itemStart, list);
    }
    return list;
}

// Comma-separated "%d" pieces; a piece without a number adds nothing.
void readNumberList(const char* text, std::size_t n, std::vector<int>& list) {
    std::size_t pieceStart = 0;
    // Running i up to n reads the last piece too; "4,,7" gives 4 and 7, with the empty piece
    // adding nothing.
    for (std::size_t i = 0; i <= n; ++i) {
        if (i < n && text[i] != ',') continue;
        std::size_t pos = 0;
        int v = 0;
        if (scanNumber(text + pieceStart, cut(i - pieceStart, kPieceLimit), &pos, &v)) {
            list.push_back(v);
        }
        pieceStart = i + 1;
    }
}

// |offset - centre| without overflow: an offset near the 64-bit limit less a
// negative centre passes it, and so does the sum of two such distances.
__int128 distance(long long offset, int centre) {
    const __int128 d = static_cast<__int128>(offset) - centre;
    return d < 0 ? -d : d;
}

}  // namespace

bool rangeInfo::isInRange(const Point& cell, const Point& origin, const Point& dir) const {
    long long dx = 0;
    long long dy = 0;
    // Offsets too large for 64 bits lie outside every 32-bit shape.
    if (__builtin_mul_overflow(static_cast<long long>(cell.x) - origin.x, dir.x, &dx) ||
        __builtin_mul_overflow(static_cast<long long>(cell.y) - origin.y, dir.y, &dy)) {
        return false;
    }
    switch (type) {
        case 1:
            // Type 1 lists exact offsets as x, y pairs; an odd trailing number is ignored.
            for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
                if (dx == list[i] && dy == list[i + 1]) return true;
            }
            return false;
        case 2:
            if (list.size() < 3) return false;
            // The shape is a diamond of Manhattan radius list[2] around (list[0], list[1]); with
            // {0,0,2}, offset (1,1) is inside and (2,1) is outside.
            return distance(dx, list[0]) + distance(dy, list[1]) <= list[2];
        case 4:
            if (list.size() < 4) return false;
            // Type 4 is a box. From "[-1,2],[3,-2]", dx must lie in -1..3 and dy in -2..2.
            return list[0] <= dx && dx <= list[2] && list[3] <= dy && dy <= list[1];
        default:
            return false;
    }
}

std::unique_ptr<BattleData> BattleData::m_pInstance;

BattleData* BattleData::getInstance() {
    // init runs right after construction and only on that first call; destroyInstance empties the
    // slot, so the next call builds the instance and reads the files again.
    if (!m_pInstance) {
        m_pInstance = std::make_unique<BattleData>();
        m_pInstance->init();
    }
    return m_pInstance.get();
}

void BattleData::destroyInstance() { m_pInstance.reset(); }

rangeInfo* BattleData::getRangeInfo(int id) const {
    const auto it = m_ranges.find(id);
    if (it == m_ranges.end()) {
        // A missing id prints a message and yields null, which the status steps treat as having no
        // range.
        std::printf("fail to get rangeinfo %d", id);
        return nullptr;
    }
    return it->second.get();
}

barrierInfo* BattleData::getBarrierInfo(int id) const {
    const auto it = m_barriers.find(id);
    return it == m_barriers.end() ? nullptr : it->second.get();
}

// Going through getInstance means this static check can trigger the first load of both files.
bool BattleData::isInBarrierCatalog(int barrierId, int value) {
    const barrierInfo* barrier = getInstance()->getBarrierInfo(barrierId);
    if (!barrier) return false;
    for (int v : barrier->list) {
        if (v == value) return true;
    }
    return false;
}

bool BattleData::readRangeFromData(const unsigned char* bytes, unsigned long length) {
    const char* data = reinterpret_cast<const char*>(bytes);
    const Header header = readHeader(data, length, "rangeId", kRangeCellLimit);
    if (!header.supported) return false;

    auto range = std::make_unique<rangeInfo>();
    bool hasShape = false;
    const bool danglingTab = forEachCell(data, length, header.bodyStart, kRangeCellLimit,
                                         [&](const char* text, std::size_t n, int column, CellEnd end) {
                                             if (column == 0) {
                                                 // Column 1 must come before the shape, because
                                                 // readShape reads range->type from the same row;
                                                 // columns after 2 are ignored.
                                                 range->id = readCellNumber(text, n);
                                             } else if (column == 1) {
                                                 range->type = readCellNumber(text, n);
                                             } else if (column == 2) {
                                                 range->list = readShape(range->type, text, n);
                                                 hasShape = true;
                                             }
                                             if (end == CellEnd::Tab) return;
                                             // A row that ends before its shape (a blank line, say) is
                                             // no range. The first row of an id wins.
                                             if (hasShape) m_ranges.emplace(range->id, std::move(range));
                                             range = std::make_unique<rangeInfo>();
                                             hasShape = false;
                                         });
    // Data ending in a TAB after the shape still ends its row.
    if (danglingTab && hasShape) m_ranges.emplace(range->id, std::move(range));
    return true;
}

bool BattleData::readBarrierFromData(const unsigned char* bytes, unsigned long length) {
    const char* data = reinterpret_cast<const char*>(bytes);
    const Header header = readHeader(data, length, "id", kListCellLimit);
    if (!header.supported) return false;

    auto barrier = std::make_unique<barrierInfo>();
    const bool danglingTab = forEachCell(data, length, header.bodyStart, kListCellLimit,
                                         [&](const char* text, std::size_t n, int column, CellEnd end) {
                                             // Every column after the first appends to one list,
                                             // so the row "5\t1,2\t3" gives barrier 5 the list
                                             // {1,2,3}.
                                             if (column == 0) {
                                                 barrier->id = readCellNumber(text, n);
                                             } else {
                                                 readNumberList(text, n, barrier->list);
                                             }
                                             if (end == CellEnd::Tab) return;
                                             // Every row end stores a barrier, even a blank line,
                                             // which stores id 0 with an empty list; emplace keeps
                                             // the first row of each id.
                                             m_barriers.emplace(barrier->id, std::move(barrier));
                                             barrier = std::make_unique<barrierInfo>();
                                         });
    // Data ending in a TAB still ends its row: the missing cell would add nothing.
    if (danglingTab) m_barriers.emplace(barrier->id, std::move(barrier));
    return true;
}

namespace {

// The file's bytes through the library's reader, or null.
std::unique_ptr<unsigned char[]> readData(const char* path, unsigned long* length) {
    // The buffer is held by unique_ptr<unsigned char[]>, so it is freed with delete[] when it is
    // replaced or goes out of scope.
    return std::unique_ptr<unsigned char[]>(CCFileCrypto::sharedFileCrypto()->getFileData(path, "rb", length));
}

}  // namespace

void BattleData::init() {
    unsigned long length = 0;
    std::unique_ptr<unsigned char[]> data = readData(BattleRangeDataFilePath, &length);
    // With no range file, init stops here and no barriers are loaded either; an unsupported range
    // format only prints a message and goes on.
    if (!data) return;
    if (!readRangeFromData(data.get(), length)) {
        std::printf("no surpport format in %s", BattleRangeDataFilePath);
    }
    data = readData(BattleBarrierDataFilePath, &length);
    if (data && !readBarrierFromData(data.get(), length)) {
        std::printf("no surpport format in %s", BattleBarrierDataFilePath);
    }
}

}  // namespace CorvaneBattle
