/*
 * Declares a ping that needs one reply and reports the outcome through its own sink type, besides
 * the conference held by the base.
 */
#ifndef C_CONF_PING_NON_FIRST_H
#define C_CONF_PING_NON_FIRST_H

#include "util/confcli/CConfPingEx.h"
#include "util/confcli/IConfPingNonFirstSink.h"

// The re-join ping: the client's public address only.
class CConfPingNonFirst : public CConfPingEx {
public:
    CConfPingNonFirst(unsigned short aCount, const CRtString* aControllers, int aSingleServer,
                      IConfPingSink* aConference);

    // Before StartPing.
    virtual void SetSink(IConfPingNonFirstSink* aSink) { m_sink = aSink; }

protected:
    using CConfPingEx::OnReceiveData;
    void PingRequest() override;
    void PingTimeOut() override;
    void OnReceiveData(CGcPduBase* aPdu) override;

private:
    // Not owned, and null until SetSink; OnReceiveData and PingTimeOut both check it.
    IConfPingNonFirstSink* m_sink;
};

#endif
