#include "Common/sdcommon/pdu/SDDataAddressItem.h"

#include "util/h/RtByteStream.h"

unsigned int SDDataAddressItem::GetLength() const {
    return 21 + static_cast<unsigned int>(address.m_strHost.length());
}

int SDDataAddressItem::Encode(CRtMessageBlock& aBlock) const {
    CRtByteStreamIntel stream(aBlock);
    stream << nodeID << authorized << address.m_wPort << address.m_strHost
           << static_cast<unsigned char>(address.m_nType);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int SDDataAddressItem::Decode(CRtMessageBlock& aBlock) {
    CRtByteStreamIntel stream(aBlock);
    unsigned char kind = static_cast<unsigned char>(address.m_nType);
    stream >> nodeID >> authorized >> address.m_wPort >> address.m_strHost >> kind;
    address.m_nType = static_cast<Net_Protocol_Type>(kind);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}
