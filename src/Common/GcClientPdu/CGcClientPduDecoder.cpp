#include "Common/GcClientPdu/CGcClientPduDecoder.h"

#include <new>

#include "Common/BrenSessionCommon/PduHandOut.h"
#include "Common/GcClientPdu/CGcClientPduConfPingRqst.h"
#include "Common/GcClientPdu/CGcClientPduConfPingRspn.h"
#include "Common/GcClientPdu/CGcClientPduCpRqst.h"
#include "Common/GcClientPdu/CGcClientPduCpRqst_BoxVersion.h"
#include "Common/GcClientPdu/CGcClientPduCpRqst_MultiAddress.h"
#include "Common/GcClientPdu/CGcClientPduCpRspn.h"
#include "Common/GcClientPdu/CGcClientPduCpRspn_MultiAddress.h"
#include "Common/GcClientPdu/CGcClientPduGetClientPublicAddressRqst.h"
#include "Common/GcClientPdu/CGcClientPduGetClientPublicAddressRspn.h"
#include "Common/GcClientPdu/CGcClientPduGetPingServerAddressRqst.h"
#include "Common/GcClientPdu/CGcClientPduGetPingServerAddressRspn.h"
#include "Common/GcClientPdu/CGcClientPduImPingRqst.h"
#include "Common/GcClientPdu/CGcClientPduImPingRspn.h"
#include "Common/GcClientPdu/CGcClientPduSDGroupPingRqst.h"
#include "Common/GcClientPdu/CGcClientPduSDGroupPingRspn.h"
#include "Common/GcClientPdu/CGcClientPduWtPingRqst.h"
#include "Common/GcClientPdu/CGcClientPduWtPingRspn.h"
#include "util/h/RtDebug.h"

namespace {

const unsigned short kFirstType = 10101;
const unsigned short kLastType = 10118;
// No class of its own: the multi-address reply reads it and keeps the type word it read.
const unsigned short kMultiAddressReplyAlias = 10110;

}  // namespace

int CGcClientPduDecoder::DecodePdu(CRtMessageBlock& aBlock, CGcPduBase*& aPdu) {
    aPdu = nullptr;
    // A block too short for a type word reads as type 0.
    unsigned short type = 0;
    CGcPduBase::PeekType(aBlock, type);
    if (type < kFirstType || type > kLastType) {
        RT_WARNING_TRACE("CGcClientPduDecoder::DecodePdu, unknown pdu type! type=" << type);
        return UNKNOWN_PDU_TYPE;
    }

    CGcPduBase* pdu = nullptr;
    int rv = RT_OK;
    try {
        pdu = Create(type);
        RT_ASSERTE_RETURN(pdu, RT_ERROR_OUT_OF_MEMORY);
        rv = pdu->Decode(aBlock);
    } catch (...) {
        RT_WARNING_TRACE("CGcClientPduDecoder::DecodePdu, catch an exception!");
        delete pdu;
        return RT_ERROR_FAILURE;
    }
    return HandOutDecodedPdu(pdu, rv, "CGcClientPduDecoder::DecodePdu", type, aPdu);
}

CGcPduBase* CGcClientPduDecoder::Create(unsigned short aType) {
    switch (aType) {
        case CGcClientPduCpRqst::PDU_TYPE:
            return new (std::nothrow) CGcClientPduCpRqst();
        case CGcClientPduCpRspn::PDU_TYPE:
            return new (std::nothrow) CGcClientPduCpRspn();
        case CGcClientPduImPingRqst::PDU_TYPE:
            return new (std::nothrow) CGcClientPduImPingRqst();
        case CGcClientPduImPingRspn::PDU_TYPE:
            return new (std::nothrow) CGcClientPduImPingRspn();
        case CGcClientPduWtPingRqst::PDU_TYPE:
            return new (std::nothrow) CGcClientPduWtPingRqst();
        case CGcClientPduWtPingRspn::PDU_TYPE:
            return new (std::nothrow) CGcClientPduWtPingRspn();
        case CGcClientPduCpRqst_MultiAddress::PDU_TYPE:
            return new (std::nothrow) CGcClientPduCpRqst_MultiAddress();
        case CGcClientPduCpRspn_MultiAddress::PDU_TYPE:
        case kMultiAddressReplyAlias:
            return new (std::nothrow) CGcClientPduCpRspn_MultiAddress();
        case CGcClientPduCpRqst_BoxVersion::PDU_TYPE:
            return new (std::nothrow) CGcClientPduCpRqst_BoxVersion();
        case CGcClientPduConfPingRqst::PDU_TYPE:
            return new (std::nothrow) CGcClientPduConfPingRqst();
        case CGcClientPduConfPingRspn::PDU_TYPE:
            return new (std::nothrow) CGcClientPduConfPingRspn();
        case CGcClientPduSDGroupPingRqst::PDU_TYPE:
            return new (std::nothrow) CGcClientPduSDGroupPingRqst();
        case CGcClientPduSDGroupPingRspn::PDU_TYPE:
            return new (std::nothrow) CGcClientPduSDGroupPingRspn();
        case CGcClientPduGetClientPublicAddressRqst::PDU_TYPE:
            return new (std::nothrow) CGcClientPduGetClientPublicAddressRqst();
        case CGcClientPduGetClientPublicAddressRspn::PDU_TYPE:
            return new (std::nothrow) CGcClientPduGetClientPublicAddressRspn();
        case CGcClientPduGetPingServerAddressRqst::PDU_TYPE:
            return new (std::nothrow) CGcClientPduGetPingServerAddressRqst();
        case CGcClientPduGetPingServerAddressRspn::PDU_TYPE:
            return new (std::nothrow) CGcClientPduGetPingServerAddressRspn();
        default:
            return nullptr;
    }
}
