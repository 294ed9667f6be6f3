#ifndef SD_DATA_ADDRESS_ITEM_H
#define SD_DATA_ADDRESS_ITEM_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/BrenSessionCommon/TransportAddress.h"
#include "util/h/RtMessageBlock.h"

// A node that holds a block, as a data-info notice names it. Its byte form writes the port
// before the host, unlike the join requests.
struct SDDataAddressItem {
    SDDataAddressItem() : authorized(0) {}

    // 21 bytes and the host.
    unsigned int GetLength() const;
    int Encode(CRtMessageBlock& aBlock) const;
    int Decode(CRtMessageBlock& aBlock);

    TransportAddress address;
    int authorized;
    CBrenSID nodeID;
};

#endif
