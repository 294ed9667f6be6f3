#ifndef CBREN_SVR_UPDATE_SESS_RESOURCE_PDU_H
#define CBREN_SVR_UPDATE_SESS_RESOURCE_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrUpdateConfResourcePdu.h"

// Resource updates of a session.
class CBrenSvrUpdateSessResourcePdu : public CBrenSvrUpdateConfResourcePdu {
public:
    enum { PDU_TYPE = 206 };

    CBrenSvrUpdateSessResourcePdu() : CBrenSvrUpdateConfResourcePdu(PDU_TYPE) {}
    CBrenSvrUpdateSessResourcePdu(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned short aCount,
                                  const CUpdateResource* aResources)
        : CBrenSvrUpdateConfResourcePdu(PDU_TYPE, aSrc, aDst, aCount, aResources) {}
};

#endif
