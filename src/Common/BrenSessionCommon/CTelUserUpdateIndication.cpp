#include "Common/BrenSessionCommon/CTelUserUpdateIndication.h"

#include "util/h/RtByteStream.h"

CTelUserUpdateIndication::CTelUserUpdateIndication()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_updateType(static_cast<OpType>(0)) {}

CTelUserUpdateIndication::CTelUserUpdateIndication(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                   OpType aUpdateType,
                                                   const std::list<CPhoneInfo>& aPhoneNos)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_updateType(aUpdateType),
      m_phoneNos(aPhoneNos) {}

int CTelUserUpdateIndication::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << static_cast<unsigned char>(m_updateType);
    if (RT_FAILED(CBrenSvrPduList::Write(stream, m_phoneNos))) return RT_ERROR_FAILURE;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CTelUserUpdateIndication::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    unsigned char updateType = 0;
    stream >> updateType;
    m_updateType = static_cast<OpType>(updateType);
    CBrenSvrPduList::Read(stream, m_phoneNos);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CTelUserUpdateIndication::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 1 + CBrenSvrPduList::GetLength(m_phoneNos);
}
