#include "Common/GcClientPdu/CGcClientPduGetClientPublicAddressRspn.h"

#include "util/h/RtByteStream.h"

CGcClientPduGetClientPublicAddressRspn::CGcClientPduGetClientPublicAddressRspn()
    : CGcPduBase(PDU_TYPE) {}

CGcClientPduGetClientPublicAddressRspn::CGcClientPduGetClientPublicAddressRspn(
    const CRtString& aPublicAddress)
    : CGcPduBase(PDU_TYPE), m_publicAddress(aPublicAddress) {}

int CGcClientPduGetClientPublicAddressRspn::Encode(CRtMessageBlock& aBlock) const {
    int rv = CGcPduBase::Encode(aBlock);
    if (RT_FAILED(rv)) return rv;
    CRtByteStreamIntel stream(aBlock);
    stream << m_publicAddress;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CGcClientPduGetClientPublicAddressRspn::Decode(CRtMessageBlock& aBlock) {
    int rv = CGcPduBase::Decode(aBlock);
    if (RT_FAILED(rv)) return rv;
    CRtByteStreamIntel stream(aBlock);
    stream >> m_publicAddress;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CGcClientPduGetClientPublicAddressRspn::GetLength() const {
    return CGcPduBase::GetLength() + CRtByteStreamIntel::StringStreamLength(m_publicAddress);
}
