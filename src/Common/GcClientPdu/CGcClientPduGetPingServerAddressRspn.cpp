#include "Common/GcClientPdu/CGcClientPduGetPingServerAddressRspn.h"

#include "util/h/RtByteStream.h"

CGcClientPduGetPingServerAddressRspn::CGcClientPduGetPingServerAddressRspn()
    : CGcPduBase(PDU_TYPE), m_value(0) {}

CGcClientPduGetPingServerAddressRspn::CGcClientPduGetPingServerAddressRspn(
    const IspPingServersInfo& aSelfIsp, const IspPingServersInfo& aSecondIsp, int aValue)
    : CGcPduBase(PDU_TYPE), m_selfIsp(aSelfIsp), m_secondIsp(aSecondIsp), m_value(aValue) {}

int CGcClientPduGetPingServerAddressRspn::Encode(CRtMessageBlock& aBlock) const {
    int rv = CGcPduBase::Encode(aBlock);
    if (RT_SUCCEEDED(rv)) rv = m_selfIsp.Encode(aBlock);
    if (RT_SUCCEEDED(rv)) rv = m_secondIsp.Encode(aBlock);
    if (RT_FAILED(rv)) return rv;
    CRtByteStreamIntel stream(aBlock);
    stream << m_value;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CGcClientPduGetPingServerAddressRspn::Decode(CRtMessageBlock& aBlock) {
    int rv = CGcPduBase::Decode(aBlock);
    if (RT_SUCCEEDED(rv)) rv = m_selfIsp.Decode(aBlock);
    if (RT_SUCCEEDED(rv)) rv = m_secondIsp.Decode(aBlock);
    if (RT_FAILED(rv)) return rv;
    CRtByteStreamIntel stream(aBlock);
    stream >> m_value;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CGcClientPduGetPingServerAddressRspn::GetLength() const {
    return CGcPduBase::GetLength() + m_selfIsp.GetLength() + m_secondIsp.GetLength() + 4;
}
