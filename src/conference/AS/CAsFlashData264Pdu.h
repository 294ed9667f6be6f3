#ifndef C_AS_FLASH_DATA_264_PDU_H
#define C_AS_FLASH_DATA_264_PDU_H

#include "conference/AS/CAsScreenPacketPdu.h"

// PDU 113: one packet of an H.264 frame of the shared screen.
class CAsFlashData264Pdu : public CAsScreenPacketPdu {
public:
    CAsFlashData264Pdu(const unsigned char* aData = nullptr, unsigned int aLength = 0,
                       unsigned int aFrameNumber = 0, unsigned char aPacketCount = 1,
                       unsigned char aPacketIndex = 0)
        : CAsScreenPacketPdu(AS_PDU_FLASH_DATA_264, aData, aLength, aFrameNumber, aPacketCount,
                             aPacketIndex) {}
};

#endif
