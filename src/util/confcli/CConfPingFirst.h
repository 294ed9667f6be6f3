#ifndef C_CONF_PING_FIRST_H
#define C_CONF_PING_FIRST_H

#include "util/confcli/CConfPingEx.h"
#include "util/confcli/IConfPingFirstSink.h"

// The first-join ping: the client's public address and its provider's ping servers, asked
// for together on one connection and answered in either order.
class CConfPingFirst : public CConfPingEx {
public:
    CConfPingFirst(unsigned short aCount, const CRtString* aControllers, int aSingleServer,
                   IConfPingSink* aConference);

    // Before StartPing.
    virtual void SetSink(IConfPingFirstSink* aSink) { m_sink = aSink; }

protected:
    using CConfPingEx::OnReceiveData;
    void PingRequest() override;
    void PingTimeOut() override;
    void OnReceiveData(CGcPduBase* aPdu) override;

private:
    void HandleCompleted();

    CRtString m_strPubAddr;
    IspPingServersInfo m_ispServers;
    IConfPingFirstSink* m_sink;
};

#endif
