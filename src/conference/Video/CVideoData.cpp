/*
 * Copies a packet's bytes into a buffer of its own; a null source, a length of zero or less or a
 * failed allocation leaves a null pointer with length 0.
 */
#include "conference/Video/CVideoData.h"

#include <cstring>
#include <new>

CVideoData::CVideoData(const unsigned char* bytes, int length, int priority)
    : m_length(0), m_pData(nullptr), m_priority(priority) {
    if (!bytes || length <= 0) return;
    m_pData = new (std::nothrow) unsigned char[length];
    if (!m_pData) return;
    std::memcpy(m_pData, bytes, length);
    m_length = length;
}

CVideoData::~CVideoData() { delete[] m_pData; }
