#include "Common/sdcommon/pdu/CSDNodeInfoUpdate.h"

#include "util/h/RtByteStream.h"

CSDNodeInfoUpdate::CSDNodeInfoUpdate()
    : CSDPduBase(TYPE_NODE_INFO_UPDATE, CBrenSID(), CBrenSID(), DATA_FLAG_CONTROL),
      m_updateType(UPDATE_NODE_ID),
      m_p2pStatus(0) {}

CSDNodeInfoUpdate::CSDNodeInfoUpdate(const CBrenSID& aSrc, const CBrenSID& aDst,
                                     const CBrenSID& aUpdateID, unsigned char aUpdateType)
    : CSDPduBase(TYPE_NODE_INFO_UPDATE, aSrc, aDst, DATA_FLAG_CONTROL),
      m_updateID(aUpdateID),
      m_updateType(aUpdateType),
      m_p2pStatus(0) {}

int CSDNodeInfoUpdate::Encode(CRtMessageBlock& aBlock) const {
    int header = CSDPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_updateID << m_updateType;
    if (m_updateType == UPDATE_P2P_STATUS) stream << m_p2pStatus;
    if (m_updateType == UPDATE_FLOWS_INFO) stream << m_flows;
    return header == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CSDNodeInfoUpdate::Decode(CRtMessageBlock& aBlock) {
    int header = CSDPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_updateID >> m_updateType;
    if (stream.IsGood() && m_updateType == UPDATE_P2P_STATUS) stream >> m_p2pStatus;
    if (stream.IsGood() && m_updateType == UPDATE_FLOWS_INFO) stream >> m_flows;
    return header == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}
