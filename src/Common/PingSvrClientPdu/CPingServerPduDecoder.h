#ifndef CPING_SERVER_PDU_DECODER_H
#define CPING_SERVER_PDU_DECODER_H

#include "Common/PingSvrClientPdu/CPingSvrPduBase.h"
#include "util/h/RtMessageBlock.h"

// Turns a message in the ping servers' protocol into the object of its type word: the
// receiving side of what the speed probes send.
class CPingServerPduDecoder {
public:
    enum { UNKNOWN_PDU_TYPE = 11100 };

    // RT_OK with `aPdu` holding one reference for the caller. A message that does not decode gives
    // its decoding result (RT_ERROR_FAILURE) and a null `aPdu`, and so does a failed allocation
    // (RT_ERROR_OUT_OF_MEMORY). An unknown type word gives UNKNOWN_PDU_TYPE and leaves `aPdu` as it
    // was.
    static int DecodePdu(CRtMessageBlock& aBlock, CPingSvrPduBase*& aPdu);
};

#endif
