#include "Common/sdcommon/pdu/CSDSlaveServerConnectGroupRqst.h"

#include "util/h/RtByteStream.h"

CSDSlaveServerConnectGroupRqst::CSDSlaveServerConnectGroupRqst()
    : CSDPduBase(TYPE_SLAVE_CONNECT_GROUP_RQST, CBrenSID(), CBrenSID(), DATA_FLAG_CONTROL) {}

CSDSlaveServerConnectGroupRqst::CSDSlaveServerConnectGroupRqst(const CBrenSID& aFirstID,
                                                               const CBrenSID& aSecondID,
                                                               const CRtString& aText)
    : CSDPduBase(TYPE_SLAVE_CONNECT_GROUP_RQST, CBrenSID(), CBrenSID(), DATA_FLAG_CONTROL),
      m_firstID(aFirstID),
      m_secondID(aSecondID),
      m_text(aText) {}

int CSDSlaveServerConnectGroupRqst::Encode(CRtMessageBlock& aBlock) const {
    int header = CSDPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_firstID << m_secondID << m_text;
    return header == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CSDSlaveServerConnectGroupRqst::Decode(CRtMessageBlock& aBlock) {
    int header = CSDPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_firstID >> m_secondID >> m_text;
    return header == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}
