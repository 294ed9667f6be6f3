#ifndef CBREN_SVR_UPDATE_SESS_CHANNEL_INDICATION_PDU_H
#define CBREN_SVR_UPDATE_SESS_CHANNEL_INDICATION_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrUpdateConfChannelPdu.h"

// The server's indication of session channel updates.
class CBrenSvrUpdateSessChannelIndicationPdu : public CBrenSvrUpdateConfChannelPdu {
public:
    enum { PDU_TYPE = 214 };

    CBrenSvrUpdateSessChannelIndicationPdu() : CBrenSvrUpdateConfChannelPdu(PDU_TYPE) {}
    CBrenSvrUpdateSessChannelIndicationPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                           unsigned short aCount, const CUpdateChannel* aChannels)
        : CBrenSvrUpdateConfChannelPdu(PDU_TYPE, aSrc, aDst, aCount, aChannels) {}
};

#endif
