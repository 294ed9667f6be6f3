/*
 * Looks at the type word, builds the one PDU class it accepts and lets that object decode the
 * whole block, with HandOutDecodedPdu settling what the caller receives.
 */
#include "Common/PingSvrClientPdu/CPingServerPduDecoder.h"

#include <new>

#include "Common/BrenSessionCommon/PduHandOut.h"
#include "Common/PingSvrClientPdu/CClientNetSpeedRecordToPingSvr.h"
#include "util/h/RtDebug.h"

int CPingServerPduDecoder::DecodePdu(CRtMessageBlock& aBlock, CPingSvrPduBase*& aPdu) {
    // A block too short for a type word reads as type 0.
    unsigned short type = 0;
    // Only peeks, because the object's own Decode reads the type word again.
    CPingSvrPduBase::PeekType(aBlock, type);
    if (type != CClientNetSpeedRecordToPingSvr::PDU_TYPE) {
        RT_WARNING_TRACE("CPingSvrPduBase::DecodePdu, unknown pdu type! type=" << type);
        return UNKNOWN_PDU_TYPE;
    }

    aPdu = nullptr;
    CPingSvrPduBase* pdu = new (std::nothrow) CClientNetSpeedRecordToPingSvr();
    RT_ASSERTE_RETURN(pdu, RT_ERROR_OUT_OF_MEMORY);
    int rv = pdu->Decode(aBlock);
    return HandOutDecodedPdu(pdu, rv, "CPingSvrPduBase::DecodePdu", type, aPdu);
}
