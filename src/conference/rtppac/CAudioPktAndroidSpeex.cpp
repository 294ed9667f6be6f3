/*
 * Codes and decodes Speex blocks through one encoder and one decoder that live as long as the
 * object, since both carry state from frame to frame. EncodeData asks IsVoice about each block and
 * counts silent ones in a row; that count decides between coding the block, handing over to
 * ComfortNoise, and marking the header that PackEncode has lent. DecodeData splits a block's bits
 * back into two frames.
 */
#include "conference/rtppac/CAudioPktAndroidSpeex.h"

#include <speex/speex.h>

#include <cstring>

#include "conference/rtppac/RTPHeader.h"
#include "util/h/RtDebug.h"

namespace {

const int kBitRate = 16000;
const unsigned kComfortNoisePayloadType = 13;
// More silent blocks than this make the next speech block the start of a talk spurt.
const int kSilentBlocksBeforeSpurt = 2;
// More silent blocks than this are sent as comfort noise.
const int kSilentBlocksBeforeComfortNoise = 3;
// One comfort-noise frame for this many silent blocks: 160 samples per 10 ms x 10 / 320.
const int kSilentBlocksPerComfortNoise = 5;

}  // namespace

const unsigned char CAudioPktAndroidSpeex::CNG_DATA16K[13] = {
    0x38, 0xAF, 0x3E, 0xEF, 0x10, 0x06, 0xFE, 0xF8, 0x0F, 0xF7, 0x04, 0x0A, 0x16};

CAudioPktAndroidSpeex::CAudioPktAndroidSpeex()
    : CAudioPkt(CODEC_SPEEX_WB),
      m_encoder(speex_encoder_init(speex_lib_get_mode(SPEEX_MODEID_WB))),
      m_decoder(speex_decoder_init(speex_lib_get_mode(SPEEX_MODEID_WB))),
      m_silentBlocks(0),
      m_comfortNoiseBlocks(0),
      m_block() {
    speex_bits_init(&m_encodeBits);
    speex_bits_init(&m_decodeBits);
    // A failed creation leaves a null pointer, which speex's control call would dereference. The
    // object still comes into being, and EncodeData or DecodeData then refuses with -2.
    if (m_encoder) {
        int bitRate = kBitRate;
        speex_encoder_ctl(m_encoder, SPEEX_SET_BITRATE, &bitRate);
    }
    if (!m_encoder || !m_decoder) {
        RT_ERROR_TRACE_THIS("CAudioPktAndroidSpeex::CAudioPktAndroidSpeex, no speex coder, encoder="
                            << m_encoder << " decoder=" << m_decoder);
    }
}

CAudioPktAndroidSpeex::~CAudioPktAndroidSpeex() {
    // Speex's destroy functions do not accept null.
    if (m_encoder) speex_encoder_destroy(m_encoder);
    if (m_decoder) speex_decoder_destroy(m_decoder);
    speex_bits_destroy(&m_encodeBits);
    speex_bits_destroy(&m_decodeBits);
}

// While this answers true the silence count stays 0, so comfort noise and the talk spurt mark need
// an overriding subclass.
bool CAudioPktAndroidSpeex::IsVoice(const short*) { return true; }

int CAudioPktAndroidSpeex::EncodeData(const short* samples, int count, int capacity, char* out) {
    if (RefusesBuffers("CAudioPktAndroidSpeex::EncodeData", samples, count, capacity, out)) {
        return -2;
    }
    if (count < BLOCK_SAMPLES || !m_encoder) {
        RT_WARNING_TRACE_THIS("CAudioPktAndroidSpeex::EncodeData, refused, count="
                              << count << " encoder=" << m_encoder);
        return -2;
    }
    memcpy(m_block, samples, sizeof(m_block));
    if (!IsVoice(m_block)) {
        ++m_silentBlocks;
    } else {
        // Must be tested before the count is cleared below. There is no header to mark when
        // EncodeData is called outside PackEncode.
        if (m_silentBlocks > kSilentBlocksBeforeSpurt && m_currentHeader) {
            m_currentHeader->set_marker_flag(true);
        }
        m_silentBlocks = 0;
        m_comfortNoiseBlocks = 0;
    }
    // Silent blocks 1 to 3 are still coded like speech; the fourth in a row is the first to go to
    // ComfortNoise.
    if (m_silentBlocks > kSilentBlocksBeforeComfortNoise) return ComfortNoise(capacity, out);

    // Without the reset the new frames would be appended to the previous block's bits.
    speex_bits_reset(&m_encodeBits);
    speex_encode_int(m_encoder, m_block, &m_encodeBits);
    speex_encode_int(m_encoder, m_block + FRAME_SAMPLES, &m_encodeBits);
    int coded = speex_bits_nbytes(&m_encodeBits);
    // Checked before writing, because speex_bits_write would cut the frames off at the capacity
    // without reporting it.
    if (coded > capacity) {
        RT_WARNING_TRACE_THIS("CAudioPktAndroidSpeex::EncodeData, no room, coded="
                              << coded << " capacity=" << capacity);
        return -2;
    }
    return speex_bits_write(&m_encodeBits, out, capacity);
}

int CAudioPktAndroidSpeex::ComfortNoise(int capacity, char* out) {
    // A counter of 0 means a frame is due. When there is no room the counter stays 0, so the next
    // silent block tries again.
    if (m_comfortNoiseBlocks == 0) {
        if (capacity < static_cast<int>(sizeof(CNG_DATA16K))) {
            RT_WARNING_TRACE_THIS(
                "CAudioPktAndroidSpeex::EncodeData, no room for comfort noise,"
                " capacity="
                << capacity);
            return -2;
        }
        memcpy(out, CNG_DATA16K, sizeof(CNG_DATA16K));
        ++m_comfortNoiseBlocks;
        if (m_currentHeader) m_currentHeader->set_payload_type(kComfortNoisePayloadType);
        return sizeof(CNG_DATA16K);
    }
    // Silent block 4 sends a frame and sets the counter to 1; blocks 5 to 8 take it to 5 and back
    // to 0, sending nothing; block 9 sends the next frame.
    if (++m_comfortNoiseBlocks == kSilentBlocksPerComfortNoise) m_comfortNoiseBlocks = 0;
    return 0;
}

int CAudioPktAndroidSpeex::DecodeData(const char* data, int length, int capacity, short* out) {
    if (RefusesBuffers("CAudioPktAndroidSpeex::DecodeData", data, length, capacity, out)) {
        return -2;
    }
    if (length > MAX_CODED_BYTES || capacity < BLOCK_SAMPLES || !m_decoder) {
        RT_WARNING_TRACE_THIS("CAudioPktAndroidSpeex::DecodeData, refused, length="
                              << length << " capacity=" << capacity << " decoder=" << m_decoder);
        return -2;
    }
    speex_bits_read_from(&m_decodeBits, data, length);
    // Both frames come from the same bit stream, so they must be decoded in this order.
    DecodeFrame(out);
    DecodeFrame(out + FRAME_SAMPLES);
    return BLOCK_SAMPLES;
}

void CAudioPktAndroidSpeex::DecodeFrame(short* out) {
    // A frame missing from the bits or corrupt leaves speex's output undefined.
    if (speex_decode_int(m_decoder, &m_decodeBits, out) != 0) {
        // Only this frame's 320 samples are cleared; the block's other frame keeps its sound.
        memset(out, 0, FRAME_SAMPLES * sizeof(short));
    }
}
