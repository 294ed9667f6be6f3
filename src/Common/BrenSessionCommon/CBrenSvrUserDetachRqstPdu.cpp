#include "Common/BrenSessionCommon/CBrenSvrUserDetachRqstPdu.h"

#include "util/h/RtByteStream.h"

CBrenSvrUserDetachRqstPdu::CBrenSvrUserDetachRqstPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_reason(0) {}

CBrenSvrUserDetachRqstPdu::CBrenSvrUserDetachRqstPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                                     int aReason)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH), m_reason(aReason) {}

int CBrenSvrUserDetachRqstPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_reason;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSvrUserDetachRqstPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_reason;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenSvrUserDetachRqstPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 4;
}
