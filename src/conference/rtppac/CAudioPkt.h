#ifndef CAUDIO_PKT_H
#define CAUDIO_PKT_H

#include "conference/rtppac/IBrnAudioPkt.h"

class RTPHeader;

// The packet logic every codec shares: the RTP header, the length and level word, and the
// sequence number and timestamp that start at 0 and advance with every packet packed, also
// with one that codes nothing. The codec classes add EncodeData and DecodeData.
// One thread at a time.
class CAudioPkt : public IBrnAudioPkt {
public:
    ~CAudioPkt() override;

    int PackEncode(const short* samples, int count, int ssrc, RTPPacket* packet) override;
    int UnPackDecode(int length, char* data, int capacity, short* out) override;
    int GetCodecType() override { return m_codec; }
    int PackData(const char* bytes, int length, int ssrc, RTPPacket* packet) override;
    int UnPackData(const RTPPacket* packet, int unused, char* out) override;

    // The speech level of a block: the square root of its energy, times 0.05.
    virtual unsigned CalcFrameEnergy(const short* samples, unsigned long count);

protected:
    explicit CAudioPkt(int codec);

    // The coders' common refusal of a null buffer or a negative count; logs under `method`.
    static bool RefusesBuffers(const char* method, const void* in, int count, int capacity,
                               const void* out);

    // The header of the packet PackEncode is filling, for a coder that marks it; null
    // outside PackEncode. Not owned.
    RTPHeader* m_currentHeader;

private:
    struct Framing;
    static const Framing* FramingOf(int codec);
    void StampHeader(RTPHeader& header, int ssrc, unsigned timestampStep);
    unsigned LevelOf(const Framing& framing, const short* samples, int encoded);
    int PackEncodeInto(RTPHeader& header, const Framing& framing, const short* samples, int ssrc);

    unsigned short m_sequence;
    unsigned m_timestamp;
    int m_codec;
    int m_payloadType;
};

#endif
