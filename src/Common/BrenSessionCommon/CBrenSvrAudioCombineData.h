#ifndef CBREN_SVR_AUDIO_COMBINE_DATA_H
#define CBREN_SVR_AUDIO_COMBINE_DATA_H

#include <memory>
#include <vector>

#include "Common/BrenSessionCommon/CBrenSvrPayload.h"
#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"
#include "Common/BrenSessionCommon/CBrenSvrVoIPData.h"
#include "Common/BrenSessionCommon/MIX_SELECTED_CHANNEL.h"

// Audio packets mixed or selected by the server: destination and source, a u8 count, then per
// packet a u16 length and its bytes; data flag 4 and priority 1 are implied. The packets are
// chained behind the encoded header, not copied into it, so GetLength counts only the header
// and the count; the chained blocks belong to the PDU, which must outlive the encoded block and
// drops them at its next encoding.
class CBrenSvrAudioCombineData : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 0xC12E, MAX_PACKETS = 255, MAX_PACKET_LENGTH = 0xFFFF };

    CBrenSvrAudioCombineData();
    // The count alone, for EncodePacket.
    CBrenSvrAudioCombineData(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned char aCount);
    // Borrows the channels until the PDU is encoded.
    CBrenSvrAudioCombineData(const CBrenSID& aSrc, const CBrenSID& aDst,
                             MIX_SELECTED_CHANNEL* aChannels, unsigned int aCount);
    CBrenSvrAudioCombineData(const CBrenSID& aSrc, const CBrenSID& aDst,
                             std::vector<MIX_SELECTED_CHANNEL*>* aChannels);

    // The header, the count and each channel's packet behind its length. RT_ERROR_FAILURE when the
    // count cannot be written, or when the channels hold more packets, or longer ones, than the
    // count and the lengths can tell.
    int Encode(CRtMessageBlock& aBlock) const override;
    // The header and the count, then a duplicate of `aPackets`, already laid out with their
    // lengths.
    int EncodePacket(CRtMessageBlock& aBlock, CRtMessageBlock& aPackets) const;
    // RT_ERROR_FAILURE at the first packet whose length is short; a short header or count is not
    // reported and leaves the count 0.
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override { return CBrenSvrPduBase::GetLength() + 1; }

    unsigned char GetPacketNum() const { return m_count; }
    // RT_ERROR_FAILURE for an index beyond the decoded packets.
    int GetPacket(unsigned char aIndex, CBrenSvrVoIPData& aPacket) const;

    // The destination's packed value from an encoded PDU, without consuming it; its virtual
    // address is 0.
    static int PeeksidSend(CRtMessageBlock& aBlock, CBrenSID& aId);

private:
    int EncodeHeader(CRtMessageBlock& aBlock, unsigned int aCount) const;
    const CRtMessageBlock* GetChannelPacket(unsigned int aIndex) const;
    // A duplicate of the length field followed by a duplicate of the packet, or null.
    static CRtMessageBlock* MakeEntry(const CRtMessageBlock* aPacket, unsigned int aLength);

    unsigned char m_count;
    std::unique_ptr<CBrenSvrVoIPData[]> m_pPacket;
    MIX_SELECTED_CHANNEL* m_pChannels;
    std::vector<MIX_SELECTED_CHANNEL*>* m_pChannelVector;
    unsigned int m_channelCount;
    // What the last encoding chained behind its block.
    mutable CBrenSvrPayload m_encoded;
};

#endif
