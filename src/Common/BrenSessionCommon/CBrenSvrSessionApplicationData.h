#ifndef CBREN_SVR_SESSION_APPLICATION_DATA_H
#define CBREN_SVR_SESSION_APPLICATION_DATA_H

#include "Common/BrenSessionCommon/CBrenSvrConfApplicationData.h"

// A second form of the session's application data whose constructor takes the payload before
// the priority and the data flag. The factory makes CBrenSvrSessApplicationData for its type.
class CBrenSvrSessionApplicationData : public CBrenSvrConfApplicationData {
public:
    enum { PDU_TYPE = 209 };

    CBrenSvrSessionApplicationData() : CBrenSvrConfApplicationData(PDU_TYPE) {}
    CBrenSvrSessionApplicationData(const CBrenSID& aSrc, const CBrenSID& aDst,
                                   CRtMessageBlock& aData, DATA_Priority aPriority,
                                   unsigned int aDataFlag)
        : CBrenSvrConfApplicationData(PDU_TYPE, aSrc, aDst, aPriority, aDataFlag, aData) {}
};

#endif
