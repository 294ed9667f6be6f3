#include "Common/GcClientPdu/CGcClientPduImPingRqst.h"

#include "util/h/RtByteStream.h"

CGcClientPduImPingRqst::CGcClientPduImPingRqst() : CGcPduBase(PDU_TYPE) {}

CGcClientPduImPingRqst::CGcClientPduImPingRqst(const CRtString& aText, const CCmUserID& aUser)
    : CGcClientPduImPingRqst(PDU_TYPE, aText, aUser) {}

CGcClientPduImPingRqst::CGcClientPduImPingRqst(unsigned short aType) : CGcPduBase(aType) {}

CGcClientPduImPingRqst::CGcClientPduImPingRqst(unsigned short aType, const CRtString& aText,
                                               const CCmUserID& aUser)
    : CGcPduBase(aType), m_text(aText), m_user(aUser) {}

int CGcClientPduImPingRqst::Encode(CRtMessageBlock& aBlock) const {
    int rv = CGcPduBase::Encode(aBlock);
    if (RT_FAILED(rv)) return rv;
    CRtByteStreamIntel stream(aBlock);
    stream << m_text << m_user;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CGcClientPduImPingRqst::Decode(CRtMessageBlock& aBlock) {
    int rv = CGcPduBase::Decode(aBlock);
    if (RT_FAILED(rv)) return rv;
    CRtByteStreamIntel stream(aBlock);
    stream >> m_text >> m_user;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CGcClientPduImPingRqst::GetLength() const {
    return CGcPduBase::GetLength() + CRtByteStreamIntel::StringStreamLength(m_text) + 8;
}
