#include "Common/BrenSessionCommon/CBrenSvrUserBindDataChannelRqstPdu.h"

#include "util/h/RtByteStream.h"

CBrenSvrUserBindDataChannelRqstPdu::CBrenSvrUserBindDataChannelRqstPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH) {}

CBrenSvrUserBindDataChannelRqstPdu::CBrenSvrUserBindDataChannelRqstPdu(const CBrenSID& aSrc,
                                                                       const CBrenSID& aDst,
                                                                       const CRtString& aConfID)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH), m_confID(aConfID) {}

int CBrenSvrUserBindDataChannelRqstPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_confID;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrUserBindDataChannelRqstPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_confID;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrUserBindDataChannelRqstPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + CRtByteStreamIntel::StringStreamLength(m_confID);
}
