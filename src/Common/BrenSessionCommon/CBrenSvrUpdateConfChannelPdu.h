#ifndef CBREN_SVR_UPDATE_CONF_CHANNEL_PDU_H
#define CBREN_SVR_UPDATE_CONF_CHANNEL_PDU_H

#include "Common/BrenSessionCommon/CBrenSvrUpdateListPduT.h"
#include "Common/BrenSessionCommon/CUpdateChannel.h"

// Channel updates of the conference.
class CBrenSvrUpdateConfChannelPdu : public CBrenSvrUpdateListPduT<CUpdateChannel> {
public:
    enum { PDU_TYPE = 109 };

    CBrenSvrUpdateConfChannelPdu() : CBrenSvrUpdateConfChannelPdu(PDU_TYPE) {}
    CBrenSvrUpdateConfChannelPdu(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned short aCount,
                                 const CUpdateChannel* aChannels)
        : CBrenSvrUpdateConfChannelPdu(PDU_TYPE, aSrc, aDst, aCount, aChannels) {}

    unsigned short GetNumChannel() const { return GetRecordCount(); }
    const CUpdateChannel* GetUpdateChannels() const { return GetRecords(); }

protected:
    // For the classes that reuse this body under their own type word.
    explicit CBrenSvrUpdateConfChannelPdu(unsigned short aType, const CBrenSID& aSrc = CBrenSID(),
                                          const CBrenSID& aDst = CBrenSID(),
                                          unsigned short aCount = 0,
                                          const CUpdateChannel* aChannels = nullptr)
        : CBrenSvrUpdateListPduT<CUpdateChannel>(aType, kDecodeCheck, aSrc, aDst, aCount,
                                                 aChannels) {}

private:
    static constexpr DecodeCheck kDecodeCheck = {44, 963, "m_pChannels"};
};

#endif
