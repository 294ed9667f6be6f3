#ifndef C_CONF_VIDEO_SESSION_H
#define C_CONF_VIDEO_SESSION_H

#include <map>

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/BrenSessionCommon/videobuffer/CVideoBufferMgt.h"
#include "Common/BrenSessionCommon/videobuffer/CVideoPackage.h"
#include "util/confcli/CConfSession.h"
#include "util/h/RtMutex.h"

// The video component's session. Each destination channel's video packets wait in a buffer
// of their own while the connection's direct path refuses them, until it takes data again,
// and the buffer drops frames under congestion. Every video packet sent or received is also checked
// against the last one seen on its channel, and a gap, a repeat or a restart of the sequence is
// logged: the loss log that tells a congested sender from a lossy path.
//
// Lives on the conference's thread: sends are moved there by the base and channel updates come
// from the conference's PDU handling. Received data may come on the network thread as well,
// so m_streamMutex guards the buffers and the last-package map; it is never held while the
// component's sink is called. Option 4361 may be set from any thread and only stores the drop
// switch.
class CConfVideoSession : public CConfSession {
public:
    enum { OPT_VIDEO_DROP_FRAME = 4361, kVideoChannelType = 5 };

    CConfVideoSession(CConference& aConference, const CSessionKey& aKey);
    ~CConfVideoSession() override;

    int SetOption(unsigned int aOptType, void* aValue) override;
    // Its packets leave through the conference's data path, which refuses them while no data
    // transport is up: the session brings one up itself rather than count on an audio session.
    int NeedDatatrasp() override { return 1; }
    void OnChannelUpdate(unsigned int aCount, const CUpdateChannel* aUpdates) override;
    void ResumeSend() override;
    void OnReceiveData(const CBrenSID& aSrcID, const CBrenSID& aDstID, DATA_Priority aPriority,
                       unsigned int aDataFlag, unsigned int aLength, unsigned char* aData) override;

    // The loss log of one package on a channel; aIsSend 1 for a sent package, 0 for a
    // received one. A null package does nothing.
    void DumpVideoPackage(CDataPackage* aPackage, const CBrenSID& aChannelID, int aIsSend);

    // For tests and dumps: the channels the loss log knows, and every buffer's dump.
    size_t KnownChannels();
    CRtString DumpBuffers();

protected:
    void SessClearData() override;
    int SessSenddData(const CBrenSID& aDestID, DATA_Priority aPriority, unsigned int aDataFlag,
                      unsigned int aLength, unsigned char* aData) override;

private:
    static bool IsVideoFlag(unsigned int aDataFlag) { return aDataFlag >= 6 && aDataFlag <= 10; }
    void DumpVideoPackage_l(CDataPackage* aPackage, const CBrenSID& aChannelID, int aIsSend);

    CRtMutexThreadRecursive m_streamMutex;
    std::map<CBrenSID, CVideoPackage> m_lastPackages;  // guarded by m_streamMutex
    CVideoBufferMgt m_videoBuffers;                    // guarded by m_streamMutex
};

#endif
