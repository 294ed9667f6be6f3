#include "Common/GcClientPdu/CGcTransportAddressCodec.h"

#include "util/h/RtDebug.h"

void CGcTransportAddressCodec::WriteFull(CRtByteStreamIntel& aStream,
                                         const TransportAddress& aAddress) {
    WriteShort(aStream, aAddress);
    aStream << static_cast<unsigned int>(aAddress.m_nType);
}

void CGcTransportAddressCodec::ReadFull(CRtByteStreamIntel& aStream, TransportAddress& aAddress) {
    ReadShort(aStream, aAddress);
    unsigned int kind = 0;
    aStream >> kind;
    aAddress.m_nType = static_cast<Net_Protocol_Type>(kind);
}

unsigned int CGcTransportAddressCodec::FullLength(const TransportAddress& aAddress) {
    return ShortLength(aAddress) + 4;
}

void CGcTransportAddressCodec::WriteShort(CRtByteStreamIntel& aStream,
                                          const TransportAddress& aAddress) {
    aStream << aAddress.m_wPort << aAddress.m_strHost;
}

void CGcTransportAddressCodec::ReadShort(CRtByteStreamIntel& aStream, TransportAddress& aAddress) {
    aStream >> aAddress.m_wPort >> aAddress.m_strHost;
    aAddress.m_nType = NET_PROTOCOL_NONE;
}

unsigned int CGcTransportAddressCodec::ShortLength(const TransportAddress& aAddress) {
    return 2 + CRtByteStreamIntel::StringStreamLength(aAddress.m_strHost);
}

void CGcTransportAddressCodec::WriteList(CRtByteStreamIntel& aStream,
                                         const std::vector<TransportAddress>& aList) {
    aStream << static_cast<unsigned int>(aList.size());
    for (const TransportAddress& address : aList) WriteFull(aStream, address);
}

void CGcTransportAddressCodec::ReadList(CRtByteStreamIntel& aStream,
                                        std::vector<TransportAddress>& aList) {
    unsigned int count = 0;
    aStream >> count;
    for (unsigned int read = 0; aStream.IsGood() && read < count; ++read) {
        TransportAddress address;
        ReadFull(aStream, address);
        if (!aStream.IsGood()) {
            RT_WARNING_TRACE(
                "CGcTransportAddressCodec::ReadList, list shorter than its count, count="
                << count << ", read=" << read);
            return;
        }
        aList.push_back(address);
    }
}

unsigned int CGcTransportAddressCodec::ListLength(const std::vector<TransportAddress>& aList) {
    unsigned int length = 4;
    for (const TransportAddress& address : aList) length += FullLength(address);
    return length;
}
