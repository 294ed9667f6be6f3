/*
 * Holds a variable-length byte block and moves it to and from an archive as a length and its
 * bytes. The ownership flag decides whether Free deletes the memory, so pointer, length and flag
 * change together.
 */
#include "Common/apppdu/CDsPduDataBlock.h"

#include <cstring>
#include <new>

#include "conference/Ds/CEMArchive.h"

CDsPduDataBlock::CDsPduDataBlock() : m_pData(nullptr), m_dwLength(0), m_bOwned(false) {}

CDsPduDataBlock::~CDsPduDataBlock() { Free(); }

void CDsPduDataBlock::Free() {
    if (m_bOwned) delete[] m_pData;
    m_pData = nullptr;
    m_dwLength = 0;
    m_bOwned = false;
}

void CDsPduDataBlock::Set(const unsigned char* data, unsigned length, int copy) {
    // Runs before the copy, so `data` must not point into a block this object owns.
    Free();
    if (!data || !length) return;
    if (!copy) {
        m_pData = const_cast<unsigned char*>(data);
        m_dwLength = length;
        return;
    }
    unsigned char* own = new (std::nothrow) unsigned char[length];
    // A failed allocation leaves the block empty, and the caller is not told.
    if (!own) return;
    memcpy(own, data, length);
    m_pData = own;
    m_dwLength = length;
    m_bOwned = true;
}

void CDsPduDataBlock::Share(const CDsPduDataBlock& other) {
    Set(other.m_pData, other.m_dwLength, 0);
}

unsigned CDsPduDataBlock::Write(CEMArchive& ar) const {
    ar << m_dwLength;
    return m_dwLength ? ar.Write(m_pData, m_dwLength) : 0;
}

bool CDsPduDataBlock::Read(CEMArchive& ar, bool keepOnEmpty, unsigned* available) {
    unsigned length = 0;
    ar >> length;
    if (!length) {
        if (!keepOnEmpty) Free();
        return true;
    }
    unsigned left = ar.BytesLeft();
    if (available) *available = left;
    // Refusing here, before Free, keeps the previous block intact.
    if (length > left) return false;
    Free();
    unsigned char* own = new (std::nothrow) unsigned char[length]();
    if (!own) return false;
    ar.Read(own, length);
    m_pData = own;
    m_dwLength = length;
    m_bOwned = true;
    return true;
}
