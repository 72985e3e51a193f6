// The filtered zip reader on Debian's minizip. That minizip has no 64-bit
// walk (unzGoToFirstFile64 / unzGoToNextFile64), so the listing walks with
// the 32-bit calls and reads each entry through unzGetCurrentFileInfo64.
#include <map>
#include <new>

#include <minizip/unzip.h>

#include "engine/CCPlatformMacros.h"
#include "engine/ZipUtils.h"

namespace cocos2d {

namespace {

struct ZipEntryInfo {
    unz64_file_pos pos;
    unsigned long uncompressed_size;
    unsigned long long compressed_size;
};

// Inflated bytes are handed on in pieces of this size.
constexpr unsigned kChunk = 256u << 10;

std::vector<std::string> splitAtBlanks(const std::string& filter) {
    std::vector<std::string> prefixes;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type blank = filter.find(' ', start);
        prefixes.push_back(filter.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    return prefixes;
}

}  // namespace

struct ZipFilePrivate {
    unzFile zipFile = nullptr;
    // By name (a later entry of the same name wins) and by listing index.
    std::map<std::string, ZipEntryInfo> fileList;
    std::vector<ZipEntryInfo> entries;
    bool listedAll = false;

    ~ZipFilePrivate() {
        if (zipFile) unzClose(zipFile);
    }

    ZipFile::ReadResult read(const ZipEntryInfo& info,
                             const std::function<bool(const unsigned char*, unsigned long)>& sink) {
        if (!zipFile) return ZipFile::kReadNoEntry;
        unz64_file_pos pos = info.pos;
        if (unzGoToFilePos64(zipFile, &pos) != UNZ_OK || unzOpenCurrentFile(zipFile) != UNZ_OK)
            return ZipFile::kReadBadData;
        std::unique_ptr<unsigned char[]> chunk(new unsigned char[kChunk]);
        unsigned long total = 0;
        ZipFile::ReadResult result = ZipFile::kReadOk;
        for (;;) {
            const int n = unzReadCurrentFile(zipFile, chunk.get(), kChunk);
            if (n == 0) break;
            if (n < 0) {
                result = ZipFile::kReadBadData;
                break;
            }
            total += static_cast<unsigned long>(n);
            if (!sink(chunk.get(), static_cast<unsigned long>(n))) {
                result = ZipFile::kReadSinkRefused;
                break;
            }
        }
        // minizip checks the CRC only when the whole entry was read.
        const int closed = unzCloseCurrentFile(zipFile);
        if (result == ZipFile::kReadOk && (closed != UNZ_OK || total != info.uncompressed_size))
            result = ZipFile::kReadBadData;
        return result;
    }
};

ZipFile::ZipFile(const std::string& zipFile, const std::string& filter) : m_data(new ZipFilePrivate) {
    m_data->zipFile = unzOpen64(zipFile.c_str());
    if (m_data->zipFile) setFilter(filter);
}

ZipFile::~ZipFile() = default;

bool ZipFile::setFilter(const std::string& filter) {
    if (!m_data || !m_data->zipFile) return false;
    const std::vector<std::string> prefixes = splitAtBlanks(filter);

    m_data->fileList.clear();
    m_data->entries.clear();
    m_fileNames.clear();
    m_validLength = 0;
    m_data->listedAll = false;

    unzFile zip = m_data->zipFile;
    std::vector<char> name(256);
    int err = unzGoToFirstFile(zip);
    while (err == UNZ_OK) {
        unz_file_info64 info;
        err = unzGetCurrentFileInfo64(zip, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0);
        if (err != UNZ_OK) break;
        // The whole name, however long: a cut name could land on another file.
        if (info.size_filename >= name.size()) {
            name.resize(info.size_filename + 1);
            err = unzGetCurrentFileInfo64(zip, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr,
                                          0);
            if (err != UNZ_OK) break;
        }
        const std::string entryName(name.data());
        ZipEntryInfo entry{};
        if (unzGetFilePos64(zip, &entry.pos) == UNZ_OK && checkFile(prefixes, entryName)) {
            entry.uncompressed_size = static_cast<unsigned long>(info.uncompressed_size);
            entry.compressed_size = info.compressed_size;
            m_data->fileList[entryName] = entry;
            m_data->entries.push_back(entry);
            m_fileNames.push_back(entryName);
            m_validLength += entry.uncompressed_size;
        }
        err = unzGoToNextFile(zip);
    }
    m_data->listedAll = err == UNZ_END_OF_LIST_OF_FILE;
    return true;
}

bool ZipFile::checkFile(const std::vector<std::string>& prefixes, const std::string& name) {
    for (const std::string& prefix : prefixes) {
        if (prefix.empty() || name.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

int ZipFile::getFileCounts() const { return static_cast<int>(m_fileNames.size()); }

unsigned long ZipFile::getValidLength() const { return m_validLength; }

bool ZipFile::isGood() const { return m_data && m_data->zipFile && m_data->listedAll; }

bool ZipFile::getFileInfo(int index, std::string& name, unsigned long& size) const {
    if (static_cast<unsigned>(index) >= m_fileNames.size()) {
        name.clear();
        size = 0;
        return false;
    }
    name = m_fileNames[static_cast<unsigned>(index)];
    size = m_data->entries[static_cast<unsigned>(index)].uncompressed_size;
    return true;
}

namespace {

unsigned char* readWhole(ZipFilePrivate& reader, const ZipEntryInfo& info, unsigned long* size) {
    // The declared size is only a claim: refuse one the entry's stream cannot
    // produce before allocating it.
    if (info.uncompressed_size > ZipFile::kMaxBufferedEntry ||
        info.uncompressed_size > ZipUtils::maxInflatedLength(info.compressed_size)) {
        CCLog("cocos2d: ZipFile: %lu bytes claimed by %llu compressed bytes", info.uncompressed_size,
              info.compressed_size);
        return nullptr;
    }
    // One byte more than needed: an empty entry still gets a buffer.
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[info.uncompressed_size + 1]);
    if (!buffer) return nullptr;
    unsigned long filled = 0;
    const ZipFile::ReadResult result = reader.read(info, [&](const unsigned char* bytes, unsigned long n) {
        if (n > info.uncompressed_size - filled) return false;
        std::copy(bytes, bytes + n, buffer.get() + filled);
        filled += n;
        return true;
    });
    if (result != ZipFile::kReadOk) return nullptr;
    if (size) *size = filled;
    return buffer.release();
}

}  // namespace

unsigned char* ZipFile::getFileData(int index, std::string& name, unsigned long* size) {
    if (size) *size = 0;
    unsigned long declared = 0;
    if (!getFileInfo(index, name, declared)) return nullptr;
    return readWhole(*m_data, m_data->entries[static_cast<unsigned>(index)], size);
}

unsigned char* ZipFile::getFileData(const std::string& name, unsigned long* size, ZipFilePrivate* reader) {
    if (size) *size = 0;
    if (!reader) reader = m_data.get();
    if (!reader || !reader->zipFile || name.empty()) return nullptr;
    const auto it = reader->fileList.find(name);
    if (it == reader->fileList.end()) return nullptr;
    return readWhole(*reader, it->second, size);
}

ZipFile::ReadResult ZipFile::readFileData(int index,
                                          const std::function<bool(const unsigned char*, unsigned long)>& sink) {
    if (static_cast<unsigned>(index) >= m_fileNames.size()) return kReadNoEntry;
    return m_data->read(m_data->entries[static_cast<unsigned>(index)], sink);
}

}  // namespace cocos2d
