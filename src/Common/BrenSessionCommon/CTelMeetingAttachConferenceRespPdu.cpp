#include "Common/BrenSessionCommon/CTelMeetingAttachConferenceRespPdu.h"

#include "util/h/RtByteStream.h"

CTelMeetingAttachConferenceRespPdu::CTelMeetingAttachConferenceRespPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_result(0) {}

CTelMeetingAttachConferenceRespPdu::CTelMeetingAttachConferenceRespPdu(const CBrenSID& aSrc,
                                                                       const CBrenSID& aDst,
                                                                       const CBrenSID& aFirstID,
                                                                       const CBrenSID& aSecondID,
                                                                       int aResult)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_firstID(aFirstID),
      m_secondID(aSecondID),
      m_result(aResult) {}

int CTelMeetingAttachConferenceRespPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_firstID << m_secondID << m_result;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CTelMeetingAttachConferenceRespPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_firstID >> m_secondID >> m_result;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CTelMeetingAttachConferenceRespPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 36;
}
