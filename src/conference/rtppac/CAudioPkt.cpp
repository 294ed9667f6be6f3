/*
 * Builds and reads audio packets that hold an RTP header, a four-byte word and the coded bytes.
 * For packing, the codec's framing is looked up, the header is stamped, the codec class codes the
 * samples behind the word, and the word is filled in last, once the coded length is known.
 * PackData does the same for bytes that are already coded. The receiving side takes two steps:
 * UnPackData copies the coded bytes out of a packet, and UnPackDecode turns such bytes into
 * samples. Sequence number and timestamp are shared by both packing methods, so their packets form
 * one stream.
 */
#include "conference/rtppac/CAudioPkt.h"

#include <cmath>
#include <cstring>

#include "conference/rtppac/RTPPacket.h"
#include "util/h/RtDebug.h"

namespace {

// The word in front of the coded bytes: a 16-bit length, then a 16-bit level, both high byte
// first.
const int kWordSize = 4;
const int kSmallestPacket = RTPHeader::FIXED_HEADER_SIZE + kWordSize;
// Already coded bytes offer no samples to measure, so PackData sends this fixed level.
const unsigned kPackDataLevel = 100;
// On the way back the word's top four bits carry the play slot, leaving 12 for the length.
const int kLengthMask = 0xFFF;

void PutBig16(unsigned char* at, unsigned value) {
    at[0] = static_cast<unsigned char>(value >> 8);
    at[1] = static_cast<unsigned char>(value);
}

}  // namespace

// How a codec frames its packets: the samples one packet takes, the timestamp step, and the
// blocks its level is the mean of.
struct CAudioPkt::Framing {
    int codec;
    int samples;
    unsigned timestampStep;
    int levelBlock;
    // Speex speech below this level counts as silence; 0 for none.
    unsigned quietSpeechLevel;
};

// Null for a codec without a row, which makes PackEncode and PackData refuse. A new codec class
// therefore needs a row here before it can pack.
const CAudioPkt::Framing* CAudioPkt::FramingOf(int codec) {
    static const Framing kFramings[] = {
        {CODEC_G729A, 160, 160, 160, 0},
        {CODEC_SPEEX_WB, 640, 640, 320, 8},
        {CODEC_G711A, 320, 320, 320, 0},
        {CODEC_G711U, 320, 320, 320, 0},
    };
    for (const Framing& framing : kFramings) {
        if (framing.codec == codec) return &framing;
    }
    return nullptr;
}

// The codec number doubles as the RTP payload type.
CAudioPkt::CAudioPkt(int codec)
    : m_currentHeader(nullptr),
      m_sequence(0),
      m_timestamp(0),
      m_codec(codec),
      m_payloadType(codec) {}

CAudioPkt::~CAudioPkt() {}

// True means refuse. A count of 0 passes, so a coder that needs a minimum has to test for it
// itself.
bool CAudioPkt::RefusesBuffers(const char* method, const void* in, int count, int capacity,
                               const void* out) {
    if (in && out && count >= 0 && capacity >= 0) return false;
    RT_WARNING_TRACE(method << ", bad arguments, in=" << in << " count=" << count
                            << " capacity=" << capacity << " out=" << out);
    return true;
}

void CAudioPkt::StampHeader(RTPHeader& header, int ssrc, unsigned timestampStep) {
    header.set_version(2);
    header.set_sequence_number(m_sequence);
    header.set_timestamp(m_timestamp);
    header.set_sync_source(static_cast<unsigned>(ssrc));
    // The 16-bit sequence number wraps from 65535 to 0 and the timestamp wraps at 32 bits, as RTP
    // expects.
    ++m_sequence;
    m_timestamp += timestampStep;
}

// Returns the full packet size in bytes, 0 when there is nothing to send, or -1. Samples beyond
// the codec's packet size are ignored, so a caller with more has to call again with the rest.
int CAudioPkt::PackEncode(const short* samples, int count, int ssrc, RTPPacket* packet) {
    const Framing* framing = FramingOf(m_codec);
    // Refusing happens before the header is stamped, so a refused call uses up no sequence number.
    if (!samples || !packet || count < 0 || packet->header.get_packet_size() < kSmallestPacket ||
        !framing || count < framing->samples) {
        RT_WARNING_TRACE_THIS("CAudioPkt::PackEncode, refused, codec="
                              << m_codec << " samples=" << samples << " count=" << count
                              << " packet=" << packet
                              << " size=" << (packet ? packet->header.get_packet_size() : 0));
        return -1;
    }
    m_currentHeader = &packet->header;
    int result = PackEncodeInto(packet->header, *framing, samples, ssrc);
    // Cleared again so that a later direct call of EncodeData cannot mark a packet that is no
    // longer being filled.
    m_currentHeader = nullptr;
    return result;
}

int CAudioPkt::PackEncodeInto(RTPHeader& header, const Framing& framing, const short* samples,
                              int ssrc) {
    StampHeader(header, ssrc, framing.timestampStep);
    unsigned char* word = header.get_payload_ptr();
    // The coder writes behind the word and so gets four bytes less than the payload holds.
    int capacity = header.get_payload_size() - kWordSize;
    if (capacity < 0) capacity = 0;
    int encoded =
        EncodeData(samples, framing.samples, capacity, reinterpret_cast<char*>(word + kWordSize));
    // The header is already stamped here, so a failed coding leaves a gap in the sequence numbers.
    if (encoded < 0) {
        RT_WARNING_TRACE_THIS(
            "CAudioPkt::PackEncode, coding failed, result=" << encoded << " capacity=" << capacity);
        return -1;
    }
    if (encoded == 0) return 0;
    unsigned level = LevelOf(framing, samples, encoded);
    // Also over a comfort-noise frame the coder stamped with its own type.
    header.set_payload_type(static_cast<unsigned>(m_payloadType));
    PutBig16(word, static_cast<unsigned>(encoded));
    PutBig16(word + 2, level);
    return encoded + header.get_header_size() + kWordSize;
}

unsigned CAudioPkt::LevelOf(const Framing& framing, const short* samples, int encoded) {
    // Speex averages 640 / 320 = 2 blocks; the other codecs measure their whole packet as one
    // block.
    int blocks = framing.samples / framing.levelBlock;
    unsigned sum = 0;
    for (int i = 0; i < blocks; ++i) {
        sum += CalcFrameEnergy(samples + i * framing.levelBlock, framing.levelBlock);
    }
    unsigned level = sum / blocks;
    // Coded speech (longer than a comfort-noise frame) this quiet is sent as silence.
    const int kLongestComfortNoise = 30;
    // With Speex a mean of 7 is sent as 0 and a mean of 8 stays. A 13-byte comfort-noise frame
    // keeps its measured level.
    if (encoded > kLongestComfortNoise && level < framing.quietSpeechLevel) level = 0;
    return level;
}

// Expects bare coded bytes, without RTP header or word, as UnPackData delivers them.
int CAudioPkt::UnPackDecode(int length, char* data, int capacity, short* out) {
    return DecodeData(data, length, capacity, out);
}

int CAudioPkt::PackData(const char* bytes, int length, int ssrc, RTPPacket* packet) {
    const Framing* framing = FramingOf(m_codec);
    // The length limit of 4095 matches the 12 bits that UnPackData keeps; a longer value would
    // lose its top bits there.
    if (!bytes || !packet || length < 0 || length > kLengthMask || !framing ||
        packet->header.get_payload_size() < kWordSize + length) {
        RT_WARNING_TRACE_THIS("CAudioPkt::PackData, refused, bytes="
                              << (const void*)bytes << " length=" << length << " packet=" << packet
                              << " payload=" << (packet ? packet->header.get_payload_size() : 0));
        return -1;
    }
    RTPHeader& header = packet->header;
    header.set_payload_type(static_cast<unsigned>(m_payloadType));
    StampHeader(header, ssrc, framing->timestampStep);
    unsigned char* word = header.get_payload_ptr();
    PutBig16(word, static_cast<unsigned>(length));
    PutBig16(word + 2, kPackDataLevel);
    memcpy(word + kWordSize, bytes, length);
    return length + header.get_header_size() + kWordSize;
}

// Returns the number of coded bytes copied. No size is passed for the output, so the caller must
// provide room for up to 4095 bytes.
int CAudioPkt::UnPackData(const RTPPacket* packet, int unused, char* out) {
    const int payload = packet ? packet->header.get_payload_size() : 0;
    if (!packet || !out || unused < 0 || packet->header.get_packet_size() < kSmallestPacket ||
        payload < kWordSize) {
        RT_WARNING_TRACE_THIS("CAudioPkt::UnPackData, refused, packet="
                              << packet << " out=" << (void*)out << " payload=" << payload);
        return -1;
    }
    // Read, not converted in place: the packet stays as it came, so it reads the same twice.
    const unsigned char* word = packet->header.get_payload_ptr();
    // A first half of 0x3028 holds play slot 3 and length 0x028, so 40 bytes are copied.
    int length = ((word[0] << 8) | word[1]) & kLengthMask;
    // The length comes from the sender and must be held against the real payload before the copy
    // reads that far.
    if (length > payload - kWordSize) {
        RT_WARNING_TRACE_THIS("CAudioPkt::UnPackData, length beyond the packet, length="
                              << length << " payload=" << payload);
        return -1;
    }
    memcpy(out, word + kWordSize, length);
    return length;
}

unsigned CAudioPkt::CalcFrameEnergy(const short* samples, unsigned long count) {
    if (!samples) return 0;
    // One float sum per sample position modulo 4, as the level has always been measured.
    float sums[4] = {0, 0, 0, 0};
    for (unsigned long i = 0; i < count; ++i) {
        int sample = samples[i];
        // The square of -32768 is 2^30, which still fits an int.
        sums[i % 4] += static_cast<float>(sample * sample);
    }
    float total = sums[0] + sums[1] + sums[2] + sums[3];
    // 160 samples of 1000 sum to 160,000,000; the root is about 12,649 and the level 632. Even 320
    // samples at full scale give only 29,308, which fits the word's 16 bits.
    return static_cast<unsigned>(std::sqrt(static_cast<double>(total)) * 0.05);
}
