#ifndef C_AS_FLASH_DATA_JPG_PDU_H
#define C_AS_FLASH_DATA_JPG_PDU_H

#include "conference/AS/CAsScreenPacketPdu.h"

// PDU 117: a block of the sharer's screen bytes.
class CAsFlashDataJPGPdu : public CAsScreenPacketPdu {
public:
    CAsFlashDataJPGPdu(const unsigned char* aData = nullptr, unsigned int aLength = 0)
        : CAsScreenPacketPdu(AS_PDU_FLASH_DATA_JPG, aData, aLength) {}
};

#endif
