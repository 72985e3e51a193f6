/*
 * Loads target-selection coefficient rows from one tab-separated file into a lazily built
 * singleton, keyed by each row's first number. Unlike the range and barrier tables, it reads each
 * line as a whole: up to nine numbers separated by tabs, spaces or CRs, rather than going cell by
 * cell. getInstance builds the table and loads it once, and destroyInstance drops it so that the
 * next call reads the file again.
 */
#include <algorithm>
#include <cstdio>

#include "battle/file_crypto.h"
#include "battle/tables.h"
#include "table_text.h"

namespace CorvaneBattle {

const char* const BattleTargetSelectDataFilePath = "data/BattleUnitSelectScale";

std::unique_ptr<BattleTargetSelect> BattleTargetSelect::m_pInstance;

BattleTargetSelect* BattleTargetSelect::getInstance() {
    if (!m_pInstance) {
        m_pInstance = std::make_unique<BattleTargetSelect>();
        m_pInstance->init();
    }
    return m_pInstance.get();
}

void BattleTargetSelect::destroyInstance() { m_pInstance.reset(); }

BattleTargetSelect::Coefficient* BattleTargetSelect::getCoefficient(int key) const {
    const auto it = m_coefficients.find(key);
    return it == m_coefficients.end() ? nullptr : it->second.get();
}

bool BattleTargetSelect::readCoefficientFromData(const unsigned char* bytes, unsigned long length) {
    using namespace table_text;
    const char* data = reinterpret_cast<const char*>(bytes);
    const Header header = readHeader(data, length, "id", kListCellLimit);
    if (!header.supported) return false;

    std::size_t lineStart = header.bodyStart;
    while (lineStart < length) {
        std::size_t lineEnd = lineStart;
        while (lineEnd < length && data[lineEnd] != '\n') ++lineEnd;
        const char* line = data + lineStart;
        // A line longer than 255 bytes is cut, so numbers past the cut are not read.
        const std::size_t n = std::min(lineEnd - lineStart, kCoefficientLineLimit);

        int values[9] = {};
        std::size_t pos = 0;
        // Reading stops at the first piece that is not a number, and the rest stay 0: "7\t1\tx\t3"
        // gives id 7, value1 = 1 and every later value 0.
        for (int k = 0; k < 9; ++k) {
            while (pos < n && (line[pos] == '\t' || line[pos] == ' ' || line[pos] == '\r')) ++pos;
            std::size_t at = pos;
            if (!scanNumber(line, n, &at, &values[k])) break;
            pos = at;
        }
        auto coefficient = std::make_unique<Coefficient>();
        // A blank line still stores a row: id 0, with every value 0.
        coefficient->id = values[0];
        coefficient->value1 = values[1];
        coefficient->value2 = values[2];
        coefficient->value3 = values[3];
        coefficient->value4 = values[4];
        coefficient->value5 = values[5];
        coefficient->value6 = values[6];
        coefficient->value7 = values[7];
        coefficient->value8 = values[8];
        // The last row of an id wins in this file.
        m_coefficients[values[0]] = std::move(coefficient);

        // An LF ending the data starts no further line.
        lineStart = lineEnd + 1;
    }
    return true;
}

void BattleTargetSelect::init() {
    unsigned long length = 0;
    std::unique_ptr<unsigned char[]> data(
        CCFileCrypto::sharedFileCrypto()->getFileData(BattleTargetSelectDataFilePath, "rb", &length));
    // A missing file leaves the table empty without any message.
    if (data && !readCoefficientFromData(data.get(), length)) {
        std::printf("no surpport format in %s", BattleTargetSelectDataFilePath);
    }
}

}  // namespace CorvaneBattle
