#ifndef C_CONF_MP_SESSION_H
#define C_CONF_MP_SESSION_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/BrenSessionCommon/videobuffer/CMPBuffer.h"
#include "util/confcli/CConfSDSession.h"

// The media-play session: a shared-data session whose played media packets (key and other
// frames) go out through one send buffer, so that while the conference refuses media they
// queue and are thinned by whole frames. The stream is bound to the channel of its first
// packet until that channel is removed or unsubscribed or the session is cleared.
//
// Lives on the conference's thread: sends reach SessSenddData there through the base send
// path, and channel updates come from the conference's PDU handling there. No lock.
class CConfMPSession : public CConfSDSession {
public:
    enum { DATA_FLAG_MP_IFRAME = 11, DATA_FLAG_MP_PFRAME = 12 };

    CConfMPSession(CConference& aConference, const CSessionKey& aKey);
    ~CConfMPSession() override;

    void OnChannelUpdate(unsigned int aCount, const CUpdateChannel* aUpdates) override;
    void ResumeSend() override;

protected:
    void SessClearData() override;
    int SessSenddData(const CBrenSID& aDestID, DATA_Priority aPriority, unsigned int aDataFlag,
                      unsigned int aLength, unsigned char* aData) override;

private:
    void ClearStream();

    CMPBuffer m_mpBuffer;
    CBrenSID m_mediaDestID;  // packed 0 while the stream is bound to none
};

#endif
