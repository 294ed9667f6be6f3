#ifndef CBREN_SVR_UPDATE_SUB_CONFERENCE_INDICATION_PDU_H
#define CBREN_SVR_UPDATE_SUB_CONFERENCE_INDICATION_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrUpdateSubConferencePdu.h"

// The server's indication of sub-conference updates.
class CBrenSvrUpdateSubConferenceIndicationPdu : public CBrenSvrUpdateSubConferencePdu {
public:
    enum { PDU_TYPE = 130 };

    CBrenSvrUpdateSubConferenceIndicationPdu() : CBrenSvrUpdateSubConferencePdu(PDU_TYPE) {}
    CBrenSvrUpdateSubConferenceIndicationPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                             unsigned short aCount,
                                             const CUpdateSubConference* aSubConferences)
        : CBrenSvrUpdateSubConferencePdu(PDU_TYPE, aSrc, aDst, aCount, aSubConferences) {}
};

#endif
