#ifndef CBREN_SVR_UPDATE_SESS_CHANNEL_PDU_H
#define CBREN_SVR_UPDATE_SESS_CHANNEL_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrUpdateConfChannelPdu.h"

// Channel updates of a session.
class CBrenSvrUpdateSessChannelPdu : public CBrenSvrUpdateConfChannelPdu {
public:
    enum { PDU_TYPE = 213 };

    CBrenSvrUpdateSessChannelPdu() : CBrenSvrUpdateConfChannelPdu(PDU_TYPE) {}
    CBrenSvrUpdateSessChannelPdu(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned short aCount,
                                 const CUpdateChannel* aChannels)
        : CBrenSvrUpdateConfChannelPdu(PDU_TYPE, aSrc, aDst, aCount, aChannels) {}
};

#endif
