/*
 * Checks the buffers and passes them to the encoder or decoder function chosen at construction,
 * keeping no state between calls. One sample matches one byte, so the result is the input count in
 * both directions.
 */
#include "conference/rtppac/CAudioPktG711.h"

#include "util/h/RtDebug.h"

CAudioPktG711::CAudioPktG711(int codec, Encoder encode, Decoder decode)
    : CAudioPkt(codec), m_encode(encode), m_decode(decode) {}

int CAudioPktG711::EncodeData(const short* samples, int count, int capacity, char* out) {
    if (RefusesBuffers("CAudioPktG711::EncodeData", samples, count, capacity, out)) return -2;
    // The law's functions are given no output size, so this is the only bound: 320 samples need
    // 320 bytes.
    if (capacity < count) {
        RT_WARNING_TRACE_THIS("CAudioPktG711::EncodeData, no room, codec="
                              << GetCodecType() << " count=" << count << " capacity=" << capacity);
        return -2;
    }
    m_encode(reinterpret_cast<unsigned char*>(out), samples, count);
    return count;
}

int CAudioPktG711::DecodeData(const char* data, int length, int capacity, short* out) {
    if (RefusesBuffers("CAudioPktG711::DecodeData", data, length, capacity, out)) return -2;
    // Capacity counts samples here, so 320 bytes need room for 320 shorts.
    if (capacity < length) {
        RT_WARNING_TRACE_THIS("CAudioPktG711::DecodeData, no room, codec="
                              << GetCodecType() << " length=" << length
                              << " capacity=" << capacity);
        return -2;
    }
    m_decode(out, reinterpret_cast<const unsigned char*>(data), length);
    return length;
}
