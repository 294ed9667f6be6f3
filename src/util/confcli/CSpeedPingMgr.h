#ifndef C_SPEED_PING_MGR_H
#define C_SPEED_PING_MGR_H

#include <map>
#include <vector>

#include "util/confcli/CSpeedPing.h"
#include "util/confcli/IPingResultSink.h"
#include "util/confcli/IPingServerSpeedSink.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtTimeValue.h"
#include "util/h/RtTimerWrapper.h"
#include "util/h/RtUtilTemplates.h"

// Probes every server at once and ranks the measurements; measures again (up to three more
// passes) while the fastest is not below the threshold, then tells its sink once. Lives on
// the thread that starts it, with its probes and its timer.
class CSpeedPingMgr : public IPingResultSink,
                      public CRtTimerWrapperSink,
                      public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    enum { kRetries = 3 };

    CSpeedPingMgr(IPingServerSpeedSink& aSink, const std::vector<CRtString>& aServers,
                  const CRtTimeValue& aTimeout, unsigned aThreshold, CRtString aPublicAddress,
                  CRtString aTag, unsigned aRecordFlag);
    ~CSpeedPingMgr() override;

    // Starts a pass: RT_OK, or the first failing probe's result (the pass is then abandoned).
    int Start();
    std::vector<PingServerSpeed> GetPingSpeeds() const { return m_results; }

    void OnResult(const CRtString& aServerAddress, long aMilliseconds) override;
    void OnTimer(CRtTimerWrapper* aId) override;

private:
    void StopProbes();
    // Another pass while the fastest is too slow and retries are left, else the report.
    void EndPass(const char* aReportLine);

    IPingServerSpeedSink& m_sink;
    std::vector<CRtString> m_servers;
    std::map<CRtString, CRtAutoPtr<CSpeedPing>> m_probes;
    std::vector<PingServerSpeed> m_results;
    CRtTimeValue m_timeout;
    size_t m_nAnswers;
    CRtTimerWrapper m_timer;
    unsigned m_dwThreshold;
    unsigned short m_wRetriesLeft;
    CRtString m_strPubAddr;
    CRtString m_strTag;
    unsigned m_dwRecordFlag;
};

#endif
