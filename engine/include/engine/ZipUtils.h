// zlib helpers: memory and gzip inflation, and the CCZ container (a 16-byte
// big-endian header "CCZ!", compression type 0 for zlib, version up to 2,
// reserved, uncompressed length, then the zlib stream).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {

class ZipUtils {
public:
    // Inflates a zlib or gzip stream into a new buffer (release with
    // delete[]); returns its length, or a negative value (and *out null) on
    // failure.
    static int ccInflateMemory(unsigned char* in, unsigned int inLength, unsigned char** out);
    static int ccInflateMemoryWithHint(unsigned char* in, unsigned int inLength, unsigned char** out,
                                       unsigned int outLengthHint);
    // A gzip file read plainly; an empty result is length 0 with a buffer
    // to release all the same.
    static int ccInflateGZipFile(const char* filename, unsigned char** out);
    // A CCZ file read through the decrypting reader; -1 when it cannot be
    // read or is not a valid CCZ file, or when its header claims more than
    // its stream can inflate to or than kMaxBufferedEntry.
    static int ccInflateCCZFile(const char* filename, unsigned char** out);
    // The same for CCZ data already in memory.
    static int ccInflateCCZBuffer(const unsigned char* buffer, unsigned long len, unsigned char** out);
    static bool ccIsCCZBuffer(const unsigned char* buffer, unsigned long len);
    // The most a deflate stream of `compressedLength` bytes can inflate to
    // (a stored one gives fewer): a length a header only claims is checked
    // against it before it is allocated.
    static unsigned long long maxInflatedLength(unsigned long long compressedLength);
};

// The open archive: the minizip handle and the accepted entries.
struct ZipFilePrivate;

// A zip archive read through minizip, limited to the entries whose names
// begin with one of the filter's prefixes. Entries keep the archive's order;
// one reader is used by one thread at a time.
class ZipFile {
public:
    // What reading an entry came to.
    enum ReadResult {
        kReadOk = 0,
        kReadNoEntry,      // no such index, or the archive is not open
        kReadBadData,      // the entry does not open or inflate, is short, or fails its CRC
        kReadSinkRefused,  // the receiver of the bytes stopped the read
    };

    // Opens the archive and lists it with the filter. A reader whose archive
    // did not open has no entries.
    explicit ZipFile(const std::string& zipFile, const std::string& filter = std::string());
    virtual ~ZipFile();

    ZipFile(const ZipFile&) = delete;
    ZipFile& operator=(const ZipFile&) = delete;

    // The filter is split at every single blank into name prefixes; an empty
    // piece (empty filter, two blanks in a row, a blank at either end)
    // accepts every entry. False when the archive is not open.
    bool setFilter(const std::string& filter);
    // True when some prefix is empty or begins the name; false for no prefix.
    static bool checkFile(const std::vector<std::string>& prefixes, const std::string& name);

    int getFileCounts() const;
    // The sum of the accepted entries' uncompressed sizes.
    unsigned long getValidLength() const;
    // The archive opened and its last listing read every entry.
    bool isGood() const;

    // The accepted entry at index: its name and uncompressed size. False
    // (name empty, size 0) outside the listing.
    bool getFileInfo(int index, std::string& name, unsigned long& size) const;

    // The bytes of the accepted entry at index, in a new buffer the caller
    // frees with delete[]; name and *size are set. Null (and *size 0) outside
    // the listing, for an entry that does not read whole with a good CRC, or
    // one larger than the buffer limit or than its compressed bytes can hold.
    // A directory entry gives an empty buffer.
    unsigned char* getFileData(int index, std::string& name, unsigned long* size);
    // The same by name (the last entry of that name), through the given
    // reader or this archive's own when null.
    unsigned char* getFileData(const std::string& name, unsigned long* size, ZipFilePrivate* reader = nullptr);

    // Streams the entry at index to sink in chunks, never more than its
    // declared size, and checks its length and CRC at the end.
    ReadResult readFileData(int index, const std::function<bool(const unsigned char*, unsigned long)>& sink);

    // The largest entry getFileData hands out in one buffer.
    static constexpr unsigned long kMaxBufferedEntry = 512ul << 20;

private:
    std::unique_ptr<ZipFilePrivate> m_data;
    std::vector<std::string> m_fileNames;
    unsigned long m_validLength = 0;
};

}  // namespace cocos2d
