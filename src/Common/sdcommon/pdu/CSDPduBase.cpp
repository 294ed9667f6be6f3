#include "Common/sdcommon/pdu/CSDPduBase.h"

#include <cstdio>
#include <new>

#include "Common/sdcommon/pdu/CSDPduFactory.h"
#include "util/h/RtByteStream.h"
#include "util/h/RtDebug.h"

std::atomic<int> CSDPduBase::s_pdu_createcount{0};
std::atomic<int> CSDPduBase::s_pdu_destoycount{0};

CSDPduBase::CSDPduBase() : CBrenSvrPduBase() {
    s_pdu_createcount.fetch_add(1, std::memory_order_relaxed);
}

CSDPduBase::CSDPduBase(unsigned short aType, const CBrenSID& aSrc, const CBrenSID& aDst,
                       unsigned int aDataFlag)
    : CBrenSvrPduBase(aType, aSrc, aDst, aDataFlag, DP_HIGH) {
    s_pdu_createcount.fetch_add(1, std::memory_order_relaxed);
}

CSDPduBase::~CSDPduBase() { s_pdu_destoycount.fetch_add(1, std::memory_order_relaxed); }

int CSDPduBase::Encode(CRtMessageBlock& aBlock) const {
    CRtByteStreamIntel stream(aBlock);
    stream << m_type << m_dstID << m_srcID << m_dataFlag << static_cast<unsigned short>(m_priority);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CSDPduBase::Decode(CRtMessageBlock& aBlock) {
    CRtByteStreamIntel stream(aBlock);
    unsigned short priority = static_cast<unsigned short>(m_priority);
    stream >> m_type >> m_dstID >> m_srcID >> m_dataFlag >> priority;
    m_priority = static_cast<DATA_Priority>(priority);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CSDPduBase::PeekType(CRtMessageBlock& aBlock, unsigned short& aType) {
    unsigned char bytes[2] = {0, 0};
    int rv = aBlock.Peek(bytes, sizeof(bytes));
    if (rv != RT_OK) bytes[0] = 0;
    aType = static_cast<unsigned short>(bytes[0] | (bytes[1] << 8));
    return rv;
}

int CSDPduBase::DecodePdu(CRtMessageBlock& aBlock, CSDPduBase*& aPdu) {
    aPdu = nullptr;
    unsigned short type = 0;
    PeekType(aBlock, type);

    CSDPduBase* pdu = nullptr;
    if (!CSDPduFactory::IsKnown(type)) {
        RT_ERROR_TRACE("CSDPduBase::DecodePdu, no such pdu, type=" << type);
        return RT_ERROR_FAILURE;
    }
    pdu = CSDPduFactory::Create(type);
    if (!pdu) {
        RT_ERROR_TRACE(__FILE__ << ":" << __LINE__ << " Assert failed: pdu");
        return RT_ERROR_OUT_OF_MEMORY;
    }

    int rv = RT_OK;
    try {
        rv = pdu->Decode(aBlock);
    } catch (...) {
        RT_ERROR_TRACE("CSDPduBase::DecodePdu, decode catch exception, pduType=" << type);
        rv = RT_ERROR_FAILURE;
    }
    if (rv != RT_OK) {
        RT_ERROR_TRACE("CSDPduBase::DecodePdu, decode pdu failed, pduType=" << type);
        delete pdu;
        return rv;
    }
    pdu->AddReference();
    aPdu = pdu;
    return RT_OK;
}

CRtString CSDPduBase::GetStatisticsTraceInfo() {
    char text[64];
    snprintf(text, sizeof(text), " [sd pdu c-%d d-%d]", s_pdu_createcount.load(),
             s_pdu_destoycount.load());
    return CRtString(text);
}
