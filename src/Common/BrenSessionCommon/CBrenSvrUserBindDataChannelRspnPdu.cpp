#include "Common/BrenSessionCommon/CBrenSvrUserBindDataChannelRspnPdu.h"

#include "util/h/RtByteStream.h"

CBrenSvrUserBindDataChannelRspnPdu::CBrenSvrUserBindDataChannelRspnPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_result(0) {}

CBrenSvrUserBindDataChannelRspnPdu::CBrenSvrUserBindDataChannelRspnPdu(const CBrenSID& aSrc,
                                                                       const CBrenSID& aDst,
                                                                       const CRtString& aText,
                                                                       int aResult)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH),
      m_text(aText),
      m_result(aResult) {}

int CBrenSvrUserBindDataChannelRspnPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_text << m_result;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrUserBindDataChannelRspnPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_text >> m_result;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrUserBindDataChannelRspnPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 4 + CRtByteStreamIntel::StringStreamLength(m_text);
}
