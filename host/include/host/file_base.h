// CFileBase: a whole file, plain or encrypted, handed out line by line or at
// once. The file is read in one go by `open`; nothing else touches the disk.
#pragma once

#include "engine/CCObject.h"

class CFileBase : public cocos2d::CCObject {
public:
    // An empty reader, autoreleased.
    static CFileBase* create();

    CFileBase() = default;
    ~CFileBase() override;

    // Reads the whole file through the decrypting reader and rewinds. Always
    // true: a missing file simply reads as empty. `mode` is not used.
    bool open(const char* path, const char* mode);

    // Copies the next line (without its line feed; a carriage return before it
    // stays) into `buffer`, at most capacity - 1 bytes, and moves past the
    // line feed; the rest of a longer line is skipped. Writes no terminator:
    // pass a zero-filled buffer. Returns `buffer`.
    char* readLine(char* buffer, unsigned int capacity);

    // A new array of size + 1 bytes: every byte of the file and a NUL. The
    // caller frees it with delete[]. The position does not move.
    char* readAll();

    bool isGood() const { return m_position < m_size; }

private:
    unsigned char* m_data = nullptr;
    unsigned int m_position = 0;
    unsigned int m_size = 0;
};
