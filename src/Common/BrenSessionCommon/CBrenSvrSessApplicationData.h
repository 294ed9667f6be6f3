#ifndef CBREN_SVR_SESS_APPLICATION_DATA_H
#define CBREN_SVR_SESS_APPLICATION_DATA_H

#include "Common/BrenSessionCommon/CBrenSvrConfApplicationData.h"

// A component's application data within its session, in the body of the conference's
// application data.
class CBrenSvrSessApplicationData : public CBrenSvrConfApplicationData {
public:
    enum { PDU_TYPE = 209 };

    CBrenSvrSessApplicationData() : CBrenSvrConfApplicationData(PDU_TYPE) {}
    CBrenSvrSessApplicationData(const CBrenSID& aSrc, const CBrenSID& aDst, DATA_Priority aPriority,
                                unsigned int aDataFlag, CRtMessageBlock& aData)
        : CBrenSvrConfApplicationData(PDU_TYPE, aSrc, aDst, aPriority, aDataFlag, aData) {}
};

#endif
