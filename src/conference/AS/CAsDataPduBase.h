#ifndef C_AS_DATA_PDU_BASE_H
#define C_AS_DATA_PDU_BASE_H

#include "conference/AS/CAsPduBase.h"

// The header of a screen-data packet: the frame it belongs to, how many packets the frame has
// and which of them this is.
class CAsDataPduBase : public CAsPduBase {
public:
    explicit CAsDataPduBase(unsigned int aType = 0, unsigned int aFrameNumber = 0,
                            unsigned char aPacketCount = 0, unsigned char aPacketIndex = 0)
        : CAsPduBase(aType),
          m_frameNumber(aFrameNumber),
          m_packetCount(aPacketCount),
          m_packetIndex(aPacketIndex) {}

    bool Encode(CRtByteStreamIntel& aStream) const;
    bool Decode(CRtByteStreamIntel& aStream);

    unsigned int GetFrameNumber() const { return m_frameNumber; }
    unsigned char GetPacketCount() const { return m_packetCount; }
    unsigned char GetPacketIndex() const { return m_packetIndex; }

protected:
    unsigned int m_frameNumber;
    unsigned char m_packetCount;
    unsigned char m_packetIndex;
};

#endif
