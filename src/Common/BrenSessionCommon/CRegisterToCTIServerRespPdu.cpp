#include "CRegisterToCTIServerRespPdu.h"

#include "RtByteStream.h"

CRegisterToCTIServerRespPdu::CRegisterToCTIServerRespPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_result(0) {}

CRegisterToCTIServerRespPdu::CRegisterToCTIServerRespPdu(int aResult)
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_result(aResult) {}

int CRegisterToCTIServerRespPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_result;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CRegisterToCTIServerRespPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_result;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CRegisterToCTIServerRespPdu::GetLength() const {
    return CBrenSvrPduBase::GetLength() + 4;
}
