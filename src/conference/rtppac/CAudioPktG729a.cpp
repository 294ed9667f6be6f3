/*
 * Codes one packet as two consecutive frames through a single encoder, created with the object and
 * destroyed with it. Using the same encoder for every packet lets its state run on across them.
 */
#include "conference/rtppac/CAudioPktG729a.h"

#include "util/h/RtDebug.h"

namespace {
const int kFrameSamples = 80;
const int kFrameBytes = 10;
const int kFramesPerPacket = 2;
}  // namespace

CAudioPktG729a::CAudioPktG729a() : CAudioPkt(CODEC_G729A), m_encoder(g729a_create_encoder()) {
    if (!m_encoder) RT_ERROR_TRACE_THIS("CAudioPktG729a, no encoder: out of memory");
}

CAudioPktG729a::~CAudioPktG729a() { g729a_destroy_encoder(m_encoder); }

int CAudioPktG729a::EncodeData(const short* samples, int count, int capacity, char* out) {
    if (RefusesBuffers("CAudioPktG729a::EncodeData", samples, count, capacity, out)) return -2;
    // Two frames need 160 samples and 20 bytes; samples beyond 160 are left uncoded.
    if (count < kFrameSamples * kFramesPerPacket || capacity < kFrameBytes * kFramesPerPacket) {
        RT_WARNING_TRACE_THIS(
            "CAudioPktG729a::EncodeData, too little, count=" << count << " capacity=" << capacity);
        return -2;
    }
    int written = 0;
    // The second frame reads samples 80 to 159 and writes from byte 10.
    for (int frame = 0; frame < kFramesPerPacket; ++frame)
        written += g729a_encode(m_encoder, samples + frame * kFrameSamples,
                                reinterpret_cast<unsigned char*>(out) + frame * kFrameBytes);
    return written;
}

int CAudioPktG729a::DecodeData(const char* data, int length, int capacity, short* out) {
    if (RefusesBuffers("CAudioPktG729a::DecodeData", data, length, capacity, out)) return -2;
    // Valid buffers give 0 samples and leave the output untouched.
    return 0;
}
