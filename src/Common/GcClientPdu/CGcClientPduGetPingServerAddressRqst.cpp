#include "Common/GcClientPdu/CGcClientPduGetPingServerAddressRqst.h"

#include "util/h/RtByteStream.h"

CGcClientPduGetPingServerAddressRqst::CGcClientPduGetPingServerAddressRqst(int aAllServers)
    : CGcPduBase(PDU_TYPE), m_allServers(aAllServers) {}

int CGcClientPduGetPingServerAddressRqst::Encode(CRtMessageBlock& aBlock) const {
    int rv = CGcPduBase::Encode(aBlock);
    if (RT_FAILED(rv)) return rv;
    CRtByteStreamIntel stream(aBlock);
    stream << m_allServers;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CGcClientPduGetPingServerAddressRqst::Decode(CRtMessageBlock& aBlock) {
    int rv = CGcPduBase::Decode(aBlock);
    if (RT_FAILED(rv)) return rv;
    CRtByteStreamIntel stream(aBlock);
    stream >> m_allServers;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CGcClientPduGetPingServerAddressRqst::GetLength() const {
    return CGcPduBase::GetLength() + 4;
}
