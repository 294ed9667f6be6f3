#ifndef C_CONF_AUDIO_SESSION_H
#define C_CONF_AUDIO_SESSION_H

#include "util/confcli/CConfSession.h"
#include "util/h/RtMutex.h"

// The audio component's session: raw audio travels as compact audio PDUs on the
// conference's data connection, everything else as session data like any session. It also
// learns the telephone server's identifier from the session's resources.
//
// Lives on the conference's thread like every session, except raw audio: it is sent and
// received on the network thread, which also frees m_audioBuf. A sender on another thread
// waits until the network thread has sent its packet, so nothing on the network thread may
// wait on a sender. m_sinkMutex keeps the sink fixed during a delivery and guards
// m_audioBuf (audio that came on the command connection is deciphered on the conference's
// thread); it is recursive because a sink may open the session again from its callback.
class CConfAudioSession : public CConfSession {
public:
    enum { kTelephoneServerResource = 32 };

    CConfAudioSession(CConference& aConference, const CSessionKey& aKey);
    ~CConfAudioSession() override;

    int OpenWith(ISessionClientSink* aSink) override;
    int SendData(const CBrenSID& aDestID, DATA_Priority aPriority, unsigned int aDataFlag,
                 unsigned int aLength, unsigned char* aData) override;
    void OnUpdateResource(unsigned int aCount, const CUpdateResource* aUpdates) override;
    void OnReceiveData(const CBrenSID& aSrcID, const CBrenSID& aDstID, DATA_Priority aPriority,
                       unsigned int aDataFlag, unsigned int aLength,
                       unsigned char* aData) override;
    int NeedDatatrasp() override { return 1; }

    // Network thread.
    int SendAudioData(const CBrenSID& aDestID, DATA_Priority aPriority, unsigned int aLength,
                      unsigned char* aData);

protected:
    void SessClearData() override;
    int SessSenddData(const CBrenSID& aDestID, DATA_Priority aPriority, unsigned int aDataFlag,
                      unsigned int aLength, unsigned char* aData) override;

private:
    void FreeAudioBuffer();  // network thread

    unsigned int m_audioBufLen RT_GUARDED_BY(m_sinkMutex);
    unsigned char* m_audioBuf RT_GUARDED_BY(m_sinkMutex);
    CRtMutexThreadRecursive m_sinkMutex;
};

#endif
