#ifndef PDU_HAND_OUT_H
#define PDU_HAND_OUT_H

#include "util/h/RtDebug.h"
#include "util/h/RtDefines.h"

// The last step of a controller or ping-server decoder: a decoded PDU goes to the caller with
// one reference; a failed one is logged under the decoder's name and deleted, and `aOut` is
// left as it was. Returns `aResult`.
template <class Pdu>
int HandOutDecodedPdu(Pdu* aPdu, int aResult, const char* aDecoder, unsigned short aType,
                      Pdu*& aOut) {
    if (RT_FAILED(aResult)) {
        RT_WARNING_TRACE(aDecoder << ", decode failed, type=" << aType << ", rv=" << aResult);
        delete aPdu;
        return aResult;
    }
    aPdu->AddReference();
    aOut = aPdu;
    return RT_OK;
}

#endif
