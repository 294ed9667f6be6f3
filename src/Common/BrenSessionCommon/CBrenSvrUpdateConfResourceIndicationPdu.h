#ifndef CBREN_SVR_UPDATE_CONF_RESOURCE_INDICATION_PDU_H
#define CBREN_SVR_UPDATE_CONF_RESOURCE_INDICATION_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrUpdateConfResourcePdu.h"

// The server's indication of conference resource updates.
class CBrenSvrUpdateConfResourceIndicationPdu : public CBrenSvrUpdateConfResourcePdu {
public:
    enum { PDU_TYPE = 125 };

    CBrenSvrUpdateConfResourceIndicationPdu() : CBrenSvrUpdateConfResourcePdu(PDU_TYPE) {}
    CBrenSvrUpdateConfResourceIndicationPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                            unsigned short aCount,
                                            const CUpdateResource* aResources)
        : CBrenSvrUpdateConfResourcePdu(PDU_TYPE, aSrc, aDst, aCount, aResources) {}
};

#endif
