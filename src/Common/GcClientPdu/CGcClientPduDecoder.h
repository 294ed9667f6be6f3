#ifndef CGC_CLIENT_PDU_DECODER_H
#define CGC_CLIENT_PDU_DECODER_H

#include "Common/GcClientPdu/CGcPduBase.h"
#include "util/h/RtMessageBlock.h"

// Turns a message received from a controller into the object of its type word. The ping
// servers' PDUs have a type space of their own and a decoder of their own.
class CGcClientPduDecoder {
public:
    enum { UNKNOWN_PDU_TYPE = 1236 };

    // RT_OK with `aPdu` holding one reference for the caller; otherwise `aPdu` is null and the
    // result is UNKNOWN_PDU_TYPE for a type word outside 10101 to 10118 (nothing consumed),
    // RT_ERROR_FAILURE for a message that falls short of its fields, or RT_ERROR_OUT_OF_MEMORY when
    // no object could be made.
    static int DecodePdu(CRtMessageBlock& aBlock, CGcPduBase*& aPdu);

private:
    // The empty object of a type word; null for an unknown type or when none could be made.
    static CGcPduBase* Create(unsigned short aType);
};

#endif
