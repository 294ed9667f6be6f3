#ifndef CSD_PDU_FACTORY_H
#define CSD_PDU_FACTORY_H

#include "Common/sdcommon/pdu/CSDPduBase.h"

// The empty object of each shared-data type that a node may receive whole: 401 to 414, 416,
// 417 and 421. The file-info exchange, the other server-to-server types and the in-process
// send item are decoded only by their own receivers.
class CSDPduFactory {
public:
    static bool IsKnown(unsigned short aType);
    // Null for an unknown type or when no object could be made.
    static CSDPduBase* Create(unsigned short aType);
};

#endif
