#ifndef C_CONF_AS_SESSION_H
#define C_CONF_AS_SESSION_H

#include "Common/BrenSessionCommon/videobuffer/CASBuffer.h"
#include "util/confcli/CConfSession.h"

// The application-sharing component's session. The shared screen's frames (key frames and the
// others) travel on the connection's direct path, which refuses instead of queueing while the
// link is congested, so they wait here, oldest first, until it takes them again; a new key
// frame makes the whole frames still waiting worthless and the buffer drops them. Every other
// data flag is sent at once as session data.
//
// Lives on the conference's thread like every session: the base moves each send there, so
// the buffer takes no lock.
class CConfASSession : public CConfSession {
public:
    enum { DATA_FLAG_KEY_FRAME = 13, DATA_FLAG_FRAME = 14 };

    CConfASSession(CConference& aConference, const CSessionKey& aKey);
    ~CConfASSession() override;

    // Its data, control PDUs included, goes on the conference's data connection: enrolment
    // opens it rather than count on another session to have done so.
    int NeedDatatrasp() override { return 1; }

    // What the buffer holds; for tests and dumps.
    const CASBuffer& Buffer() const { return m_asBuffer; }
    void ResumeSend() override;

protected:
    void SessClearData() override;
    int SessSenddData(const CBrenSID& aDestID, DATA_Priority aPriority, unsigned int aDataFlag,
                      unsigned int aLength, unsigned char* aData) override;

private:
    CASBuffer m_asBuffer;
};

#endif
