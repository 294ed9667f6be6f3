#include "Common/apppdu/CBrenConfPduBase.h"

#include <new>

#include "Common/apppdu/CAppPduCodec.h"
#include "Common/apppdu/CBrenConfChannRqst.h"
#include "Common/apppdu/CBrenConfChannRspn.h"
#include "Common/apppdu/CBrenConfMsg.h"
#include "Common/apppdu/CBrenConfNeedCreateSession.h"
#include "Common/apppdu/CBrenConfOptRqst.h"
#include "Common/apppdu/CBrenConfOptRspn.h"
#include "Common/apppdu/CBrenConfTipsInfo.h"
#include "Common/apppdu/CBrenconfRostNum.h"

namespace {
// The type a bare base carries, and the one a block without a type byte leaves.
const unsigned char kBaseType = 10;
// What the factory reports when decoding threw.
const int kDecodeException = 1236;

// Creates the class of a known type into `aPdu` and decodes it; `assertLine` names the
// allocation's assertion.
template <class Pdu>
int Make(CRtMessageBlock& block, unsigned assertLine, CBrenConfPduBase*& aPdu) {
    Pdu* pdu = new (std::nothrow) Pdu;
    if (!pdu) {
        CAppPduCodec::LogConfAssert(assertLine, "pdu");
        return RT_ERROR_OUT_OF_MEMORY;
    }
    pdu->AddReference();
    aPdu = pdu;
    return pdu->Decode(block);
}

// Leaves `pdu` null for a type without a class.
int MakeByType(unsigned char type, CRtMessageBlock& block, CBrenConfPduBase*& pdu) {
    switch (type) {
        case 11:
            return Make<CBrenConfChannRqst>(block, 178, pdu);
        case 12:
            return Make<CBrenConfChannRspn>(block, 186, pdu);
        case 13:
            return Make<CBrenConfOptRqst>(block, 193, pdu);
        case 14:
            return Make<CBrenConfOptRspn>(block, 201, pdu);
        case 15:
            return Make<CBrenconfRostNum>(block, 209, pdu);
        case 16:
            return Make<CBrenConfTipsInfo>(block, 218, pdu);
        case 17:
            return Make<CBrenConfNeedCreateSession>(block, 225, pdu);
        case 18:
            return Make<CBrenConfMsg>(block, 232, pdu);
        default:
            return RT_OK;
    }
}
}  // namespace

CBrenConfPduBase::CBrenConfPduBase() : m_byType(kBaseType) {}

CBrenConfPduBase::CBrenConfPduBase(unsigned char type) : m_byType(type) {}

CBrenConfPduBase::~CBrenConfPduBase() {}

int CBrenConfPduBase::Encode(CRtMessageBlock& block) const {
    CRtByteStreamIntel os(block);
    os << m_byType;
    return CAppPduCodec::Result(os);
}

int CBrenConfPduBase::Decode(CRtMessageBlock& block) {
    CRtByteStreamIntel is(block);
    is >> m_byType;
    return CAppPduCodec::Result(is);
}

int CBrenConfPduBase::DecodePdu(CRtMessageBlock& block, CBrenConfPduBase*& pdu) {
    pdu = nullptr;
    CBrenConfPduBase header;
    if (block.GetChainedLength()) header.Decode(block);
    unsigned char type = header.GetType();
    int rv = RT_OK;
    // The decoders themselves never throw; this keeps a failing allocation inside a string
    // read from leaving the factory.
    try {
        rv = MakeByType(type, block, pdu);
    } catch (...) {
        delete pdu;
        pdu = nullptr;
        RT_ERROR_TRACE("CBrenConfPduBase::DecodePdu, catch exception!");
        return kDecodeException;
    }
    if (rv == RT_OK && !pdu) {
        RT_ERROR_TRACE("CBrenConfPduBase::DecodePdu, have no such pdu, pdu type= " << type);
    } else if (rv != RT_OK) {
        RT_ERROR_TRACE("CBrenConfPduBase::DecodePdu, can't decode this pdu, type= " << type);
        delete pdu;
        pdu = nullptr;
    }
    return rv;
}
