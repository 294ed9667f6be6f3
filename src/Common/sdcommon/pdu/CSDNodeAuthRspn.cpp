#include "Common/sdcommon/pdu/CSDNodeAuthRspn.h"

#include "util/h/RtByteStream.h"

CSDNodeAuthRspn::CSDNodeAuthRspn()
    : CSDPduBase(TYPE_NODE_AUTH_RSPN, CBrenSID(), CBrenSID(), DATA_FLAG_CONTROL), m_result(0) {}

CSDNodeAuthRspn::CSDNodeAuthRspn(const CBrenSID& aSrc, const CBrenSID& aDst,
                                 const CRtString& aGroupID, int aResult,
                                 const TransportAddress& aExternalAddress)
    : CSDPduBase(TYPE_NODE_AUTH_RSPN, aSrc, aDst, DATA_FLAG_CONTROL),
      m_groupID(aGroupID),
      m_result(aResult),
      m_externalAddress(aExternalAddress) {}

unsigned int CSDNodeAuthRspn::GetLength() const {
    return FIXED_LENGTH +
           static_cast<unsigned int>(m_groupID.length() + m_externalAddress.m_strHost.length());
}

int CSDNodeAuthRspn::Encode(CRtMessageBlock& aBlock) const {
    int header = CSDPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_groupID << m_result << m_externalAddress.m_strHost << m_externalAddress.m_wPort
           << static_cast<unsigned char>(m_externalAddress.m_nType);
    return header == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CSDNodeAuthRspn::Decode(CRtMessageBlock& aBlock) {
    int header = CSDPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    unsigned char kind = static_cast<unsigned char>(m_externalAddress.m_nType);
    stream >> m_groupID >> m_result >> m_externalAddress.m_strHost >> m_externalAddress.m_wPort >>
        kind;
    m_externalAddress.m_nType = static_cast<Net_Protocol_Type>(kind);
    return header == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}
