// zlib helpers: memory and gzip inflation, and the CCZ container (a 16-byte
// big-endian header "CCZ!", compression type 0 for zlib, version up to 2,
// reserved, uncompressed length, then the zlib stream).
#pragma once

namespace cocos2d {

class ZipUtils {
public:
    // Inflates a zlib or gzip stream into a new buffer (release with
    // delete[]); returns its length, or a negative value (and *out null) on
    // failure.
    static int ccInflateMemory(unsigned char* in, unsigned int inLength, unsigned char** out);
    static int ccInflateMemoryWithHint(unsigned char* in, unsigned int inLength, unsigned char** out,
                                       unsigned int outLengthHint);
    // A gzip file read plainly.
    static int ccInflateGZipFile(const char* filename, unsigned char** out);
    // A CCZ file read through the decrypting reader; -1 when it cannot be
    // read or is not a valid CCZ file.
    static int ccInflateCCZFile(const char* filename, unsigned char** out);
    static bool ccIsCCZBuffer(const unsigned char* buffer, unsigned long len);
};

}  // namespace cocos2d
