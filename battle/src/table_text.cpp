/*
 * Reads the two header lines of the tab-separated tables and parses numbers from cells in the
 * manner of scanf's %d, saturating at the 32-bit limits. readHeader collects the first line's
 * column names, skips the second line, and returns the offset that forEachCell then walks from.
 * readCellNumber turns a whole cell into one value, while scanNumber moves a position forward so
 * that one piece can hold several numbers.
 */
#include "table_text.h"

#include <climits>

namespace CorvaneBattle {
namespace table_text {

Header readHeader(const char* data, std::size_t length, const char* firstName, std::size_t cellLimit) {
    Header header;
    if (!data || length == 0) return header;

    std::size_t cellStart = 0;
    int lineFeeds = 0;
    std::size_t i = 0;
    for (; i < length && lineFeeds < 2; ++i) {
        const char c = data[i];
        if (c != '\t' && c != '\n') continue;
        if (lineFeeds == 0) {
            std::size_t n = i - cellStart;
            // A CR before the cell's end is dropped, so CRLF files give the same last name as LF
            // files.
            if (n > 0 && data[i - 1] == '\r') --n;
            header.names.emplace_back(data + cellStart, n < cellLimit ? n : cellLimit);
        }
        if (c == '\n') ++lineFeeds;
        cellStart = i + 1;
    }
    // i already points past the second LF, because ++i ran before the loop test; with fewer than
    // two LFs it equals length.
    header.bodyStart = i;
    header.supported = !header.names.empty() && header.names[0] == firstName;
    return header;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The white space scanf skips in the C locale.
bool isScanSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Sign and digits at text[*pos]; saturates at the 32-bit limits.
bool readDigits(const char* text, std::size_t length, std::size_t* pos, int* value) {
    std::size_t i = *pos;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= length || !isDigit(text[i])) return false;
    long long v = 0;
    for (; i < length && isDigit(text[i]); ++i) {
        // Accumulation stops once v passes INT_MAX + 1, so a long digit run cannot overflow; the
        // digits are still consumed. "99999999999" gives INT_MAX and "-2147483648" gives INT_MIN.
        if (v <= static_cast<long long>(INT_MAX) + 1) v = v * 10 + (text[i] - '0');
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    *value = static_cast<int>(v);
    *pos = i;
    return true;
}

}  // namespace

int readCellNumber(const char* text, std::size_t length) {
    std::size_t i = 0;
    while (i < length && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
    int value = 0;
    return readDigits(text, length, &i, &value) ? value : 0;
}

bool scanNumber(const char* text, std::size_t length, std::size_t* pos, int* value) {
    std::size_t i = *pos;
    while (i < length && isScanSpace(text[i])) ++i;
    // On failure *pos is left unchanged.
    if (!readDigits(text, length, &i, value)) return false;
    *pos = i;
    return true;
}

}  // namespace table_text
}  // namespace CorvaneBattle
