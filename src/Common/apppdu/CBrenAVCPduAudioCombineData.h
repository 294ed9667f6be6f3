#ifndef CBREN_AVC_PDU_AUDIO_COMBINE_DATA_H
#define CBREN_AVC_PDU_AUDIO_COMBINE_DATA_H

#include "Common/apppdu/CBrenAVCPduBase.h"
#include "util/h/RtString.h"

// Type 13: several audio packets packed into one string, each a u16 length and its bytes. The
// sender adds packets one by one; the receiver walks them in the order added.
class CBrenAVCPduAudioCombineData : public CBrenAVCPduBase {
public:
    CBrenAVCPduAudioCombineData();
    CBrenAVCPduAudioCombineData(const CRtString& packedPackets, unsigned char packetCount);

    int Encode(CRtMessageBlock& block);
    int Decode(CRtMessageBlock& block);
    unsigned GetLength() const { return static_cast<unsigned>(m_strPackets.size()) + 8; }

    unsigned char GetpackNum() const { return m_byPackNum; }
    // RT_ERROR_INVALID_ARG for a packet too long for its u16 length.
    int AddPacket(CRtString& packet);
    // The next packet; RT_ERROR_FAILURE, with the outputs unchanged, when no whole packet is left.
    int GetPacket(CRtString& packet, unsigned short& length);

private:
    unsigned char m_byPackNum;
    CRtString m_strPackets;
    size_t m_nReadPos;
};

#endif
