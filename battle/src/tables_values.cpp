/*
 * Loads integer lookup tables from the files named in TableValuesDataFilePath and serves them
 * through a lazily created singleton. The first getInstance builds the manager, and init reads one
 * TableValues per index below kTableValuesCount. Each file is read through CCFileCrypto and parsed
 * as a header of column names followed by rows. Each row becomes a TableValueRecord that maps
 * column name to number, stored under the value of its "id" column. Missing tables, records and
 * columns read as null or 0.
 */
#include <cstdio>

#include "battle/file_crypto.h"
#include "battle/tables.h"
#include "table_text.h"

namespace CorvaneBattle {

const char* const TableValuesDataFilePath[5] = {
    "data/battleEffect", "data/battleSkill", "data/battleStatusEffect", "data/trackEffect", "data/battleSkillAttr",
};

int TableValueRecord::getValue(const std::string& column) const {
    const auto it = m_values.find(column);
    // A missing column reads as 0, so it cannot be told apart from a stored 0.
    return it == m_values.end() ? 0 : it->second;
}

// emplace keeps the first value, so if the header repeats a column name, the earlier cell's value
// stays.
void TableValueRecord::insert(const std::string& column, int value) { m_values.emplace(column, value); }

TableValueRecord* TableValues::getRecord(int id) const {
    const auto it = m_records.find(id);
    return it == m_records.end() ? nullptr : it->second.get();
}

bool TableValues::readFromFile(const char* path) {
    unsigned long length = 0;
    // The returned buffer is owned by unique_ptr<unsigned char[]> and released with delete[] on
    // every return path.
    std::unique_ptr<unsigned char[]> data(CCFileCrypto::sharedFileCrypto()->getFileData(path, "rb", &length));
    if (!data) return false;
    if (!readFromData(data.get(), length)) {
        std::printf("no surpport format in %s", path);
        return false;
    }
    return true;
}

bool TableValues::readFromData(const unsigned char* bytes, unsigned long length) {
    using namespace table_text;
    const char* data = reinterpret_cast<const char*>(bytes);
    const Header header = readHeader(data, length, "id", kValuesCellLimit);
    if (!header.supported) return false;

    auto record = std::make_unique<TableValueRecord>();
    // A row cut off by the end of the data right after a TAB is incomplete:
    // it is dropped (forEachCell's result is not needed).
    forEachCell(data, length, header.bodyStart, kValuesCellLimit,
                [&](const char* text, std::size_t n, int column, CellEnd end) {
                    // Cells beyond the header's names have no column: dropped.
                    if (static_cast<std::size_t>(column) < header.names.size()) {
                        record->insert(header.names[static_cast<std::size_t>(column)], readCellNumber(text, n));
                    }
                    if (end == CellEnd::Tab) return;
                    // A row with no "id" column is stored under id 0.
                    const int id = record->getValue("id");
                    // The first row of an id wins.
                    m_records.emplace(id, std::move(record));
                    // The old record was moved from, so the next row needs a fresh one.
                    record = std::make_unique<TableValueRecord>();
                });
    return true;
}

std::unique_ptr<TableValuesManager> TableValuesManager::m_pInstance;

TableValuesManager* TableValuesManager::getInstance() {
    if (!m_pInstance) {
        m_pInstance = std::make_unique<TableValuesManager>();
        // init runs only on the first call, or again after destroyInstance has reset the instance.
        m_pInstance->init();
    }
    return m_pInstance.get();
}

void TableValuesManager::destroyInstance() { m_pInstance.reset(); }

TableValues* TableValuesManager::getTableValues(int index) const {
    const auto it = m_tables.find(index);
    return it == m_tables.end() ? nullptr : it->second.get();
}

void TableValuesManager::init() {
    for (int i = 0; i < kTableValuesCount; ++i) {
        auto table = std::make_unique<TableValues>();
        // The load result is ignored: a file that fails to load still leaves an empty table at its
        // index.
        table->readFromFile(TableValuesDataFilePath[i]);
        m_tables[i] = std::move(table);
    }
}

}  // namespace CorvaneBattle
