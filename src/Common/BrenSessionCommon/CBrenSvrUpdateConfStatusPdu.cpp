#include "Common/BrenSessionCommon/CBrenSvrUpdateConfStatusPdu.h"

#include "util/h/RtByteStream.h"

CBrenSvrUpdateConfStatusPdu::CBrenSvrUpdateConfStatusPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_status(static_cast<CONF_STATUS_TYPE>(0)) {}

CBrenSvrUpdateConfStatusPdu::CBrenSvrUpdateConfStatusPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                         CONF_STATUS_TYPE aStatus)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH), m_status(aStatus) {}

int CBrenSvrUpdateConfStatusPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << static_cast<unsigned short>(m_status);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrUpdateConfStatusPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    unsigned short status = 0;
    stream >> status;
    m_status = static_cast<CONF_STATUS_TYPE>(status);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrUpdateConfStatusPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 2;
}
