#include "Common/BrenSessionCommon/CTelMeetingAttachConferencePdu.h"

#include "util/h/RtByteStream.h"

CTelMeetingAttachConferencePdu::CTelMeetingAttachConferencePdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_value1(0),
      m_value2(0),
      m_value3(0) {}

CTelMeetingAttachConferencePdu::CTelMeetingAttachConferencePdu(
    unsigned int aValue1, const CRtString& aText, unsigned int aValue2, unsigned int aValue3,
    const std::list<CPhoneInfo>& aPhoneNos)
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_value1(aValue1),
      m_text(aText),
      m_value2(aValue2),
      m_value3(aValue3),
      m_phoneNos(aPhoneNos) {}

int CTelMeetingAttachConferencePdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_value1 << m_text << m_value2 << m_value3;
    if (RT_FAILED(CBrenSvrPduList::Write(stream, m_phoneNos))) return RT_ERROR_FAILURE;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CTelMeetingAttachConferencePdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_value1 >> m_text >> m_value2 >> m_value3;
    CBrenSvrPduList::Read(stream, m_phoneNos);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CTelMeetingAttachConferencePdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 12 + CRtByteStreamIntel::StringStreamLength(m_text) +
           CBrenSvrPduList::GetLength(m_phoneNos);
}
