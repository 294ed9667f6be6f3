#ifndef C_ORIENTATION_H
#define C_ORIENTATION_H

#include <vector>

#include "util/confcli/CConfPingEx.h"
#include "util/confcli/CSpeedPingMgr.h"
#include "util/confcli/IConfPingSink.h"
#include "util/confcli/IPingServerSpeedSink.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtTimeValue.h"
#include "util/h/RtUtilTemplates.h"

// The area that stands for no particular one.
constexpr char DefaultIdcName[] = "other";

// Finds the client's public address and the area it reaches fastest before a service-site
// join, and reports the result to the conference once. Runs on the conference's thread, as
// do its ping and its speed ping.
class COrientation : public IPingServerSpeedSink,
                     public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    enum { kSpeedPassSec = 2 };

    COrientation(IConfPingSink* aConference, CConfPingEx* aPing, unsigned aThreshold);
    ~COrientation() override;

    // Starts the ping: RT_ERROR_FAILURE without controllers.
    int Go();

    // The length of one speed-ping pass; tests shorten it.
    void SetSpeedPassTime(const CRtTimeValue& aTime) { m_speedPassTime = aTime; }

protected:
    // Measures the servers; the failure code when the speed ping cannot start.
    int StartSpeedPing(const std::vector<CRtString>& aServers, const CRtString& aPubAddr,
                       unsigned aRecordFlag);
    // Logs the measurements under the class's name; true when the fastest is fast enough.
    bool LogAndJudge(const char* aClassName, const std::vector<PingServerSpeed>& aSpeeds);

    CRtAutoPtr<IConfPingSink> m_pConference;
    CRtAutoPtr<CConfPingEx> m_pPing;
    unsigned m_dwThreshold;
    CRtAutoPtr<CSpeedPingMgr> m_pSpeedPing;
    CRtString m_strTag;

private:
    CRtTimeValue m_speedPassTime;
};

#endif
