// The text format shared by the battle data files: TAB-separated cells,
// LF-ended lines with an optional CR, two header lines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace CorvaneBattle {
namespace table_text {

// Longest cell (header cells included), line and list piece, in bytes.
// Longer ones are cut to the limit.
constexpr std::size_t kValuesCellLimit = 31;
constexpr std::size_t kRangeCellLimit = 2047;
constexpr std::size_t kListCellLimit = 255;
constexpr std::size_t kCoefficientLineLimit = 255;
constexpr std::size_t kPieceLimit = 31;

struct Header {
    bool supported = false;
    std::vector<std::string> names;
    std::size_t bodyStart = 0;  // first byte after the second LF (or the end)
};

// Reads the two header lines. Unsupported: no data, no column name, or a
// first name other than `firstName`.
Header readHeader(const char* data, std::size_t length, const char* firstName, std::size_t cellLimit);

enum class CellEnd {
    Tab,        // more cells follow on this line
    LineFeed,   // the row is complete
    EndOfData,  // the row is complete
};

// Calls cell(text, length, column, end) for every cell from `start`; the
// length is already cut to `cellLimit`. Returns true when the data ends right
// after a TAB, leaving the last row without its last cell.
template <typename OnCell>
bool forEachCell(const char* data, std::size_t length, std::size_t start, std::size_t cellLimit, OnCell cell) {
    std::size_t cellStart = start;
    int column = 0;
    for (std::size_t i = start; i < length; ++i) {
        const char c = data[i];
        if (c != '\t' && c != '\n') continue;
        const std::size_t n = i - cellStart;
        cell(data + cellStart, n < cellLimit ? n : cellLimit, column, c == '\t' ? CellEnd::Tab : CellEnd::LineFeed);
        column = c == '\t' ? column + 1 : 0;
        cellStart = i + 1;
    }
    if (cellStart < length) {
        const std::size_t n = length - cellStart;
        cell(data + cellStart, n < cellLimit ? n : cellLimit, column, CellEnd::EndOfData);
        return false;
    }
    return length > start && data[length - 1] == '\t';
}

// A number cell: blanks (space, TAB, CR) skipped, an optional sign, the
// digits; stops at the first other byte. No digits gives 0. Values beyond the
// 32-bit range saturate.
int readCellNumber(const char* text, std::size_t length);

// Like scanf's %d on text[*pos, length): skips white space, reads a sign and
// at least one digit, saturating. On success advances *pos past the number.
bool scanNumber(const char* text, std::size_t length, std::size_t* pos, int* value);

}  // namespace table_text
}  // namespace CorvaneBattle
