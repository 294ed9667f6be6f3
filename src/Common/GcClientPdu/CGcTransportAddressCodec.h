#ifndef CGC_TRANSPORT_ADDRESS_CODEC_H
#define CGC_TRANSPORT_ADDRESS_CODEC_H

#include <vector>

#include "Common/BrenSessionCommon/TransportAddress.h"
#include "util/h/RtByteStream.h"

// The three forms in which the controller PDUs carry addresses: the full address (u16 port,
// host string, u32 kind: the port comes first), the short address without the kind, and the
// address list (u32 count, then full addresses). Results stay in the stream, as for any field.
class CGcTransportAddressCodec {
public:
    static void WriteFull(CRtByteStreamIntel& aStream, const TransportAddress& aAddress);
    static void ReadFull(CRtByteStreamIntel& aStream, TransportAddress& aAddress);
    static unsigned int FullLength(const TransportAddress& aAddress);

    static void WriteShort(CRtByteStreamIntel& aStream, const TransportAddress& aAddress);
    // The kind does not travel: a decoded short address has kind 0.
    static void ReadShort(CRtByteStreamIntel& aStream, TransportAddress& aAddress);
    static unsigned int ShortLength(const TransportAddress& aAddress);

    static void WriteList(CRtByteStreamIntel& aStream, const std::vector<TransportAddress>& aList);
    // Appends entry by entry, nothing reserved for the count: a count the data cannot back ends
    // at the first entry that falls short, with the stream's read failed.
    static void ReadList(CRtByteStreamIntel& aStream, std::vector<TransportAddress>& aList);
    static unsigned int ListLength(const std::vector<TransportAddress>& aList);
};

#endif
