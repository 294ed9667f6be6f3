#ifndef C_ORIENTATION_NON_FIRST_H
#define C_ORIENTATION_NON_FIRST_H

#include "util/confcli/CConfPingNonFirst.h"
#include "util/confcli/COrientation.h"
#include "util/confcli/IConfPingNonFirstSink.h"

// The orientation of a later join: the last area stands while the public address is
// unchanged and the last ping server is still fast enough.
class COrientationNonFirst : public COrientation, public IConfPingNonFirstSink {
public:
    // The orientation becomes the ping's sink.
    COrientationNonFirst(IConfPingSink* aConference, CConfPingNonFirst* aPing, unsigned aThreshold,
                         const CRtString& aLastPubAddr, const CRtString& aPingSvrAddr,
                         const CRtString& aLastUserArea, unsigned aRecordFlag);

    void OnSpeedResult(const std::vector<PingServerSpeed>& aSpeeds) override;
    void OnPingFailure() override;
    void OnPingSuccess(const CRtString& aPubAddr) override;

private:
    unsigned m_dwRecordFlag;
    CRtString m_strLastPubAddr;
    CRtString m_strPingSvrAddr;
    CRtString m_strLastUserArea;
};

#endif
