#ifndef C_SPEED_PING_H
#define C_SPEED_PING_H

#include <chrono>
#include <cstdint>

#include "util/confcli/IPingResultSink.h"
#include "util/h/RtConnectionInterface.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtString.h"
#include "util/h/RtUtilTemplates.h"

// One probe of a ping server: a plain connection, 32 bytes sent, and the milliseconds until
// the first data comes back. Lives on the thread that starts it; the connector and the
// transport call back there.
class CSpeedPing : public IRtAcceptorConnectorSink,
                   public IRtTransportSink,
                   public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    enum State {
        STATE_CREATED = 0,
        STATE_CONNECTING = 1,
        STATE_CONNECTED = 2,
        STATE_CONNECT_FAILED = 3,
        STATE_CLOSED = 4,
    };
    enum { kDefaultPort = 9000, kConnectTimeoutSec = 2, kPingDataLength = 32 };

    CSpeedPing(IPingResultSink& aSink, const CRtString& aServerAddress, CRtString aPublicAddress,
               CRtString aTag, unsigned aRecordFlag, unsigned aConnectionType);
    ~CSpeedPing() override;

    // RT_OK, or RT_ERROR_OUT_OF_MEMORY when no connector can be made.
    int Start();
    // Ends the probe in any state.
    void DisConnect();
    int GetState() const { return m_nState; }

    void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                             IRtAcceptorConnectorId* aRequestId) override;
    void OnReceive(CRtMessageBlock& aData, IRtTransport* aTrpt,
                   CRtTransportParameter* aPara = nullptr) override;
    void OnSend(IRtTransport*, CRtTransportParameter* = nullptr) override {}
    void OnDisconnect(int aReason, IRtTransport* aTrpt) override;

private:
    void SendPingData();
    void EncodeRecodeInfo(unsigned aMilliseconds);

    IPingResultSink& m_sink;
    CRtString m_strServerAddr;
    unsigned m_dwConnectionType;
    CRtAutoPtr<IRtConnector> m_pConnector;
    CRtAutoPtr<IRtTransport> m_pTransport;
    // Time of day, for the log lines only.
    int64_t m_llStartTime;
    int64_t m_llEndTime;
    // The measurement itself runs on the monotonic clock: a clock step must not skew it.
    std::chrono::steady_clock::time_point m_connectedAt;
    // One measurement per probe: a second block from the server must not count twice.
    bool m_bMeasured;
    int m_nState;
    CRtString m_strPubAddr;
    CRtString m_strTag;
    unsigned m_dwRecordFlag;
};

#endif
