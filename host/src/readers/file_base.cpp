#include "host/file_base.h"

#include <cstring>

#include "engine/CCFileCrypto.h"

CFileBase* CFileBase::create() {
    CFileBase* file = new CFileBase();
    file->autorelease();
    return file;
}

CFileBase::~CFileBase() { delete[] m_data; }

bool CFileBase::open(const char* path, const char* /*mode*/) {
    delete[] m_data;
    m_data = nullptr;
    m_position = 0;
    m_size = 0;
    unsigned long size = 0;
    unsigned char* data = path ? cocos2d::CCFileCrypto::sharedFileCrypto()->getFileData(path, "rb", &size) : nullptr;
    // The positions are 32-bit; a file beyond that is read as empty rather
    // than half-indexed.
    if (data && size <= 0xFFFFFFFFul) {
        m_data = data;
        m_size = static_cast<unsigned int>(size);
    } else {
        delete[] data;
    }
    return true;
}

char* CFileBase::readLine(char* buffer, unsigned int capacity) {
    const unsigned int start = m_position;
    while (m_position < m_size && m_data[m_position] != '\n') ++m_position;
    unsigned int length = m_position - start;
    if (capacity == 0 || !buffer)
        length = 0;
    else if (length > capacity - 1)
        length = capacity - 1;
    if (length > 0) std::memcpy(buffer, m_data + start, length);
    if (m_position < m_size) ++m_position;  // past the line feed
    return buffer;
}

char* CFileBase::readAll() {
    char* all = new char[m_size + 1ul];
    if (m_size > 0) std::memcpy(all, m_data, m_size);
    all[m_size] = '\0';
    return all;
}
