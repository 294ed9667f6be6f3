#ifndef CBREN_SVR_PDU_FACTORY_H
#define CBREN_SVR_PDU_FACTORY_H

#include "Common/BrenSessionCommon/CBrenSvrPduBase.h"

// Makes the empty object of a conference-server type word. Only the types the client can
// receive are known: the classes of the recording requests (215, 217) and of the telephone
// user's leaving (516) are left out, and so are the type words without a class.
class CBrenSvrPduFactory {
public:
    // RT_OK with `aPdu` set; BREN_SVR_PDU_UNKNOWN with `aPdu` null for an unknown type;
    // RT_ERROR_OUT_OF_MEMORY with `aPdu` null when no object could be made.
    static int Create(unsigned short aType, CBrenSvrPduBase*& aPdu);
};

#endif
