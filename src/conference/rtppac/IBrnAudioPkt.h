#ifndef IBRN_AUDIO_PKT_H
#define IBRN_AUDIO_PKT_H

class RTPPacket;

// Packs blocks of 16-bit linear PCM of one codec into audio RTP packets and back. Every packet
// carries, ahead of the coded audio, the word of the audio wire: a big-endian 16-bit payload
// length, then a big-endian 16-bit speech level.
//
// Results: the packers and unpackers answer -1 for a call they refuse, the coders -2; both log
// why. A packetiser keeps its sequence number, timestamp and codec state between calls: use
// each from one thread at a time.
class IBrnAudioPkt {
public:
    enum {
        CODEC_G729A = 40,
        CODEC_SPEEX_WB = 42,
        CODEC_G711A = 45,
        CODEC_G711U = 46,
    };

    // Stores a new packetiser of the codec in `out` and answers 0, or null and -1 for a codec
    // that has none here.
    static int CreateInstance(int codec, IBrnAudioPkt*& out);
    // Null is ignored.
    static void DestoryInstance(IBrnAudioPkt* packetiser);

    // Codes the samples of one packet (the codec decides how many; fewer is refused) behind
    // the header and word of `packet`, with the SSRC given. Answers the packet's length, or 0
    // when the block leaves nothing to send.
    virtual int PackEncode(const short* samples, int count, int ssrc, RTPPacket* packet) = 0;
    // DecodeData of one packet's coded audio.
    virtual int UnPackDecode(int length, char* data, int capacity, short* out) = 0;
    // Codes `count` samples into at most `capacity` bytes at `out`; answers the bytes written.
    virtual int EncodeData(const short* samples, int count, int capacity, char* out) = 0;
    // Decodes `length` bytes into at most `capacity` samples at `out`; answers the samples.
    virtual int DecodeData(const char* data, int length, int capacity, short* out) = 0;
    virtual int GetCodecType() = 0;
    // Puts already coded bytes behind the header and a word with level 100; answers the
    // packet's length. The packet must have room for them.
    virtual int PackData(const char* bytes, int length, int ssrc, RTPPacket* packet) = 0;
    // Copies the coded bytes the packet's word announces to `out`, which must hold the
    // packet's payload size less 4; answers their count. The second argument is unused.
    virtual int UnPackData(const RTPPacket* packet, int unused, char* out) = 0;

    virtual ~IBrnAudioPkt() {}
};

#endif
