#ifndef CBREN_SVR_UPDATE_CONF_CHANNEL_INDICATION_PDU_H
#define CBREN_SVR_UPDATE_CONF_CHANNEL_INDICATION_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrUpdateConfChannelPdu.h"

// The server's indication of conference channel updates.
class CBrenSvrUpdateConfChannelIndicationPdu : public CBrenSvrUpdateConfChannelPdu {
public:
    enum { PDU_TYPE = 126 };

    CBrenSvrUpdateConfChannelIndicationPdu() : CBrenSvrUpdateConfChannelPdu(PDU_TYPE) {}
    CBrenSvrUpdateConfChannelIndicationPdu(const CBrenSID& aSrc, const CBrenSID& aDst,
                                           unsigned short aCount, const CUpdateChannel* aChannels)
        : CBrenSvrUpdateConfChannelPdu(PDU_TYPE, aSrc, aDst, aCount, aChannels) {}
};

#endif
