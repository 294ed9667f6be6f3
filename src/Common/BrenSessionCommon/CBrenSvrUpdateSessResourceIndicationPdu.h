#ifndef CBREN_SVR_UPDATE_SESS_RESOURCE_INDICATION_PDU_H
#define CBREN_SVR_UPDATE_SESS_RESOURCE_INDICATION_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrUpdateConfResourcePdu.h"

// The server's indication of session resource updates.
class CBrenSvrUpdateSessResourceIndicationPdu : public CBrenSvrUpdateConfResourcePdu {
public:
    enum { PDU_TYPE = 212 };

    CBrenSvrUpdateSessResourceIndicationPdu() : CBrenSvrUpdateConfResourcePdu(PDU_TYPE) {}
    CBrenSvrUpdateSessResourceIndicationPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                            unsigned short aCount,
                                            const CUpdateResource* aResources)
        : CBrenSvrUpdateConfResourcePdu(PDU_TYPE, aSrc, aDst, aCount, aResources) {}
};

#endif
