/*
 * Allocates a packet's bytes, zeroed or copied, and hands them to the header view, whose buffer
 * pointer is the only record of them and is what the destructor frees.
 */
#include "conference/rtppac/RTPPacket.h"

#include <cstring>
#include <new>

#include "util/h/RtDebug.h"

namespace {

unsigned char* Allocate(int size) {
    // Zero and negative sizes are turned away here too, before they reach new.
    if (size < RTPHeader::FIXED_HEADER_SIZE) {
        RT_WARNING_TRACE("RTPPacket::RTPPacket, shorter than an RTP header, size=" << size);
        return nullptr;
    }
    unsigned char* bytes = new (std::nothrow) unsigned char[size];
    if (!bytes) RT_ERROR_TRACE("RTPPacket::RTPPacket, out of memory, size=" << size);
    return bytes;
}

unsigned char* Zeroed(int size) {
    unsigned char* bytes = Allocate(size);
    if (bytes) memset(bytes, 0, size);
    return bytes;
}

unsigned char* CopyOf(const unsigned char* data, int size) {
    if (!data) {
        RT_WARNING_TRACE("RTPPacket::RTPPacket, no data, size=" << size);
        return nullptr;
    }
    unsigned char* bytes = Allocate(size);
    if (bytes) memcpy(bytes, data, size);
    return bytes;
}

}  // namespace

// The bytes must be filled before the view is built, because its constructor reads the header
// length from them.
RTPPacket::RTPPacket(int size) : header(Zeroed(size), size) {}

RTPPacket::RTPPacket(const unsigned char* data, int size) : header(CopyOf(data, size), size) {}

RTPPacket::~RTPPacket() { delete[] header.get_buffer(); }
