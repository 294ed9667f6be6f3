#include "Common/GcClientPdu/CGcClientPduCpRspn_MultiAddress.h"

#include "Common/GcClientPdu/CGcTransportAddressCodec.h"

CGcClientPduCpRspn_MultiAddress::CGcClientPduCpRspn_MultiAddress()
    : CGcClientPduCpRspn_MultiAddress(PDU_TYPE) {}

CGcClientPduCpRspn_MultiAddress::CGcClientPduCpRspn_MultiAddress(
    const CRtString& aText1, const CRtString& aText2, const std::vector<TransportAddress>& aServers,
    const TransportAddress& aRoot, int aJoinResult)
    : CGcClientPduCpRspn_MultiAddress(PDU_TYPE, aText1, aText2, aServers, aRoot, aJoinResult) {}

CGcClientPduCpRspn_MultiAddress::CGcClientPduCpRspn_MultiAddress(unsigned short aType)
    : CGcPduBase(aType), m_joinResult(0) {}

CGcClientPduCpRspn_MultiAddress::CGcClientPduCpRspn_MultiAddress(
    unsigned short aType, const CRtString& aText1, const CRtString& aText2,
    const std::vector<TransportAddress>& aServers, const TransportAddress& aRoot, int aJoinResult)
    : CGcPduBase(aType),
      m_text1(aText1),
      m_text2(aText2),
      m_servers(aServers),
      m_root(aRoot),
      m_joinResult(aJoinResult) {}

int CGcClientPduCpRspn_MultiAddress::Encode(CRtMessageBlock& aBlock) const {
    int rv = CGcPduBase::Encode(aBlock);
    if (RT_FAILED(rv)) return rv;
    CRtByteStreamIntel stream(aBlock);
    stream << m_text1 << m_text2;
    CGcTransportAddressCodec::WriteList(stream, m_servers);
    CGcTransportAddressCodec::WriteFull(stream, m_root);
    stream << m_joinResult;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CGcClientPduCpRspn_MultiAddress::Decode(CRtMessageBlock& aBlock) {
    int rv = CGcPduBase::Decode(aBlock);
    if (RT_FAILED(rv)) return rv;
    CRtByteStreamIntel stream(aBlock);
    stream >> m_text1 >> m_text2;
    CGcTransportAddressCodec::ReadList(stream, m_servers);
    CGcTransportAddressCodec::ReadFull(stream, m_root);
    stream >> m_joinResult;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CGcClientPduCpRspn_MultiAddress::GetLength() const {
    return CGcPduBase::GetLength() + CRtByteStreamIntel::StringStreamLength(m_text1) +
           CRtByteStreamIntel::StringStreamLength(m_text2) +
           CGcTransportAddressCodec::ListLength(m_servers) +
           CGcTransportAddressCodec::FullLength(m_root) + 4;
}
