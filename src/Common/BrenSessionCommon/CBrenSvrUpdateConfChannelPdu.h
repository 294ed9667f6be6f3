#ifndef CBREN_SVR_UPDATE_CONF_CHANNEL_PDU_H
#define CBREN_SVR_UPDATE_CONF_CHANNEL_PDU_H

#include "CBrenSvrPduBase.h"
#include "CBrenSvrRecordArrayT.h"
#include "CUpdateChannel.h"

// Channel updates of the conference. A sender's array is borrowed; a decoded one is owned.
class CBrenSvrUpdateConfChannelPdu : public CBrenSvrPduBase {
public:
    enum { PDU_TYPE = 109 };

    CBrenSvrUpdateConfChannelPdu();
    CBrenSvrUpdateConfChannelPdu(const CBrenSID& aSrc, const CBrenSID& aDst, unsigned short aCount,
                                 const CUpdateChannel* aChannels);

    int Encode(CRtMessageBlock& aBlock) const override;
    int Decode(CRtMessageBlock& aBlock) override;
    unsigned int GetLength() const override;

    unsigned short GetNumChannel() const { return m_channels.GetCount(); }
    const CUpdateChannel* GetUpdateChannels() const { return m_channels.Get(); }

protected:
    // For the classes that reuse this body under their own type word.
    explicit CBrenSvrUpdateConfChannelPdu(unsigned short aType);
    CBrenSvrUpdateConfChannelPdu(unsigned short aType, const CBrenSID& aSrc, const CBrenSID& aDst,
                                 unsigned short aCount, const CUpdateChannel* aChannels);

private:
    CBrenSvrRecordArrayT<CUpdateChannel> m_channels;
};

#endif
