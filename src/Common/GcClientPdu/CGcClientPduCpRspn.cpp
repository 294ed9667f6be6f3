#include "Common/GcClientPdu/CGcClientPduCpRspn.h"

#include "Common/GcClientPdu/CGcTransportAddressCodec.h"

CGcClientPduCpRspn::CGcClientPduCpRspn() : CGcPduBase(PDU_TYPE), m_value5(0) {}

CGcClientPduCpRspn::CGcClientPduCpRspn(const CRtString& aText1, const CRtString& aText2,
                                       const TransportAddress& aAddress3,
                                       const TransportAddress& aAddress4, int aValue5)
    : CGcPduBase(PDU_TYPE),
      m_text1(aText1),
      m_text2(aText2),
      m_address3(aAddress3),
      m_address4(aAddress4),
      m_value5(aValue5) {}

int CGcClientPduCpRspn::Encode(CRtMessageBlock& aBlock) const {
    int rv = CGcPduBase::Encode(aBlock);
    if (RT_FAILED(rv)) return rv;
    CRtByteStreamIntel stream(aBlock);
    stream << m_text1 << m_text2;
    CGcTransportAddressCodec::WriteFull(stream, m_address3);
    CGcTransportAddressCodec::WriteFull(stream, m_address4);
    stream << m_value5;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CGcClientPduCpRspn::Decode(CRtMessageBlock& aBlock) {
    int rv = CGcPduBase::Decode(aBlock);
    if (RT_FAILED(rv)) return rv;
    CRtByteStreamIntel stream(aBlock);
    stream >> m_text1 >> m_text2;
    CGcTransportAddressCodec::ReadFull(stream, m_address3);
    CGcTransportAddressCodec::ReadFull(stream, m_address4);
    stream >> m_value5;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CGcClientPduCpRspn::GetLength() const {
    return CGcPduBase::GetLength() + CRtByteStreamIntel::StringStreamLength(m_text1) +
           CRtByteStreamIntel::StringStreamLength(m_text2) +
           CGcTransportAddressCodec::FullLength(m_address3) +
           CGcTransportAddressCodec::FullLength(m_address4) + 4;
}
