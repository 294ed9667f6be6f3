#include "Common/BrenSessionCommon/CCloseTelMeetingPdu.h"

#include "util/h/RtByteStream.h"

CCloseTelMeetingPdu::CCloseTelMeetingPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_value1(0),
      m_value2(0) {}

CCloseTelMeetingPdu::CCloseTelMeetingPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                         unsigned int aValue1, int aValue2)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_value1(aValue1),
      m_value2(aValue2) {}

int CCloseTelMeetingPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_value1 << m_value2;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CCloseTelMeetingPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_value1 >> m_value2;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CCloseTelMeetingPdu::GetLength() const { return CBrenSvrPduBase::GetLength() + 8; }
