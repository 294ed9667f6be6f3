#ifndef C_ORIENTATION_FIRST_H
#define C_ORIENTATION_FIRST_H

#include "util/confcli/CConfPingFirst.h"
#include "util/confcli/COrientation.h"
#include "util/confcli/IConfPingFirstSink.h"

// The orientation of a first join: the provider's ping servers are measured and the fastest,
// if fast enough, names the area.
class COrientationFirst : public COrientation, public IConfPingFirstSink {
public:
    // The orientation becomes the ping's sink.
    COrientationFirst(IConfPingSink* aConference, CConfPingFirst* aPing, unsigned aThreshold,
                      unsigned aRecordFlag);

    void OnSpeedResult(const std::vector<PingServerSpeed>& aSpeeds) override;
    void OnPingFailure() override;
    void OnPingSuccess(const CRtString& aPubAddr, const IspPingServersInfo& aIsp) override;

private:
    void ReportNoServer();

    unsigned m_dwRecordFlag;
    CRtString m_strPubAddr;
    IspPingServersInfo m_isp;
};

#endif
