#include "Common/sdcommon/pdu/CSDSlaveServerJoinGroupResp.h"

#include "util/h/RtByteStream.h"

CSDSlaveServerJoinGroupResp::CSDSlaveServerJoinGroupResp()
    : CSDPduBase(TYPE_SLAVE_JOIN_GROUP_RESP, CBrenSID(), CBrenSID(), DATA_FLAG_CONTROL),
      m_result(0) {}

CSDSlaveServerJoinGroupResp::CSDSlaveServerJoinGroupResp(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                         const CRtString& aText, int aResult)
    : CSDPduBase(TYPE_SLAVE_JOIN_GROUP_RESP, aSrc, aDst, DATA_FLAG_CONTROL),
      m_text(aText),
      m_result(aResult) {}

int CSDSlaveServerJoinGroupResp::Encode(CRtMessageBlock& aBlock) const {
    int header = CSDPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_text << m_result;
    return header == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CSDSlaveServerJoinGroupResp::Decode(CRtMessageBlock& aBlock) {
    int header = CSDPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_text >> m_result;
    return header == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}
