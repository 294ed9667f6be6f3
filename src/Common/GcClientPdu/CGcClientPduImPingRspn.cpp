#include "Common/GcClientPdu/CGcClientPduImPingRspn.h"

#include "Common/GcClientPdu/CGcTransportAddressCodec.h"

CGcClientPduImPingRspn::CGcClientPduImPingRspn() : CGcClientPduImPingRspn(PDU_TYPE) {}

CGcClientPduImPingRspn::CGcClientPduImPingRspn(int aValue, const CCmUserID& aUser,
                                               const TransportAddress& aFirst,
                                               const TransportAddress& aSecond)
    : CGcClientPduImPingRspn(PDU_TYPE, aValue, aUser, aFirst, aSecond) {}

CGcClientPduImPingRspn::CGcClientPduImPingRspn(unsigned short aType)
    : CGcPduBase(aType), m_value(0) {}

CGcClientPduImPingRspn::CGcClientPduImPingRspn(unsigned short aType, int aValue,
                                               const CCmUserID& aUser,
                                               const TransportAddress& aFirst,
                                               const TransportAddress& aSecond)
    : CGcPduBase(aType), m_value(aValue), m_user(aUser), m_first(aFirst), m_second(aSecond) {}

int CGcClientPduImPingRspn::Encode(CRtMessageBlock& aBlock) const {
    int rv = CGcPduBase::Encode(aBlock);
    if (RT_FAILED(rv)) return rv;
    CRtByteStreamIntel stream(aBlock);
    stream << m_value << m_user;
    CGcTransportAddressCodec::WriteShort(stream, m_first);
    CGcTransportAddressCodec::WriteShort(stream, m_second);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CGcClientPduImPingRspn::Decode(CRtMessageBlock& aBlock) {
    int rv = CGcPduBase::Decode(aBlock);
    if (RT_FAILED(rv)) return rv;
    CRtByteStreamIntel stream(aBlock);
    stream >> m_value >> m_user;
    CGcTransportAddressCodec::ReadShort(stream, m_first);
    CGcTransportAddressCodec::ReadShort(stream, m_second);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CGcClientPduImPingRspn::GetLength() const {
    return CGcPduBase::GetLength() + 12 + CGcTransportAddressCodec::ShortLength(m_first) +
           CGcTransportAddressCodec::ShortLength(m_second);
}
