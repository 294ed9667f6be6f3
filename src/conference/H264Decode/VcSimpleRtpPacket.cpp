/*
 * Keeps a heap copy of a packet's bytes, so the header view does not depend on the caller's
 * buffer.
 */
#include "conference/H264Decode/VcSimpleRtpPacket.h"

#include <cstring>
#include <new>

unsigned char* VcSimpleRtpPacket::Copy(const unsigned char* bytes, int length) {
    if (length <= 0) return nullptr;
    unsigned char* copy = new (std::nothrow) unsigned char[length];
    if (!copy) return nullptr;
    if (bytes)
        std::memcpy(copy, bytes, length);
    else
        std::memset(copy, 0, length);
    return copy;
}

// m_header views the copy, so m_bytes must stay declared before it.
VcSimpleRtpPacket::VcSimpleRtpPacket(const unsigned char* bytes, int length)
    : m_bytes(bytes ? Copy(bytes, length) : nullptr), m_header(m_bytes, m_bytes ? length : 0) {}

VcSimpleRtpPacket::VcSimpleRtpPacket(int length)
    : m_bytes(Copy(nullptr, length)), m_header(m_bytes, m_bytes ? length : 0) {}

VcSimpleRtpPacket::~VcSimpleRtpPacket() { delete[] m_bytes; }
