#include "Common/BrenSessionCommon/CRegisterToCTIServerPdu.h"

#include "util/h/RtByteStream.h"

CRegisterToCTIServerPdu::CRegisterToCTIServerPdu()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_serverType(static_cast<CTI_Server_Type>(0)) {}

CRegisterToCTIServerPdu::CRegisterToCTIServerPdu(CTI_Server_Type aServerType)
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH),
      m_serverType(aServerType) {}

int CRegisterToCTIServerPdu::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << static_cast<unsigned char>(m_serverType);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CRegisterToCTIServerPdu::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    unsigned char serverType = 0;
    stream >> serverType;
    m_serverType = static_cast<CTI_Server_Type>(serverType);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CRegisterToCTIServerPdu::GetLength() const { return CBrenSvrPduBase::GetLength() + 1; }
