#ifndef C_PING_BASE_H
#define C_PING_BASE_H

#include <list>
#include <vector>

#include "Common/BrenSessionCommon/TransportAddress.h"
#include "Common/GcClientPdu/CGcPduBase.h"
#include "Common/connmgr/IConnProvider.h"
#include "Common/connmgr/IConnection.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtString.h"
#include "util/h/RtTimerWrapper.h"
#include "util/h/RtUtilTemplates.h"

enum PingStatus {
    PING_STATUS_IDLE = 0,
    PING_STATUS_CONNECTING = 1,
    PING_STATUS_REQUESTING = 2,
    PING_STATUS_GOT_PUBADDR = 3,
    PING_STATUS_GOT_PINGSVR = 4,
    PING_STATUS_COMPLETED = 5,
    PING_STATUS_STOPPED = 6,
};

// Pings a list of controller or ping servers one at a time, in passes, and hands each decoded
// reply to the derived class, which decides what is sent and what a reply means.
//
// Lives on the thread that creates and starts it: its timers run on that thread's timer
// queue, and the connection provider and the connection call back there. Nothing is locked.
class CPingBase : public IConnProviderSink,
                  public IConnectionSink,
                  public CRtTimerWrapperSink,
                  public CRtReferenceControlT<CRtMutexNullSingleThread> {
public:
    CPingBase(const CRtString& aClusterId, unsigned short aCount, const CRtString* aControllers,
              int aSingleServer);
    ~CPingBase() override;

    // RT_ERROR_FAILURE for an empty list; otherwise the first connect's result.
    int StartPing();
    // Connects to the next server of the pass, or ends the pass.
    int Ping();
    // RT_ERROR_FAILURE for an empty text.
    int ParserServer(const CRtString& aController);
    void AddServer(const TransportAddress& aAddress);
    void InsertRedirectAddress(const std::vector<TransportAddress>& insertAdds);
    // A new array (freed with delete[]) of prepared copies, or null for an empty vector.
    TransportAddress* PrepareServerAddress(const std::vector<TransportAddress>& aAddresses);
    void PrepareServerAddress(const TransportAddress& aIn, TransportAddress& aOut);
    void Disconnect();
    std::list<TransportAddress> GetPingAddrs() const { return m_serverlists; }

    // Connections come from the process's provider unless a test gives another.
    void SetConnProvider(IConnProvider* aProvider) { m_pProvider = aProvider; }

    void OnConnectionReady(int aResult, IConnection* aConn, const CRtInetAddr* aPeer) override;
    void OnReceiveData(CRtMessageBlock& aData, IConnection* aConn) override;
    void OnDisconnect(int aReason, IConnection* aConn) override;
    void OnSend(IConnection*) override {}
    void OnTimer(CRtTimerWrapper* aId) override;

    enum {
        kPasses = 2,
        kConnectTimeoutSec = 60,
        kReplyTimeoutSec = 8,
        kPassPauseSec = 3,
        kFailurePauseSec = 10,
    };

protected:
    virtual void PingRequest() = 0;
    virtual void PingTimeOut() = 0;
    virtual void OnReceiveData(CGcPduBase* aPdu) = 0;

    // The decoded reply of the current connection, or null (logged) when it does not decode;
    // a bad reply costs the server its turn, as a silent one does.
    CRtAutoPtr<CGcPduBase> DecodeReply(CRtMessageBlock& aData);
    // Encodes a request and sends it on the current connection at once.
    int SendPdu(const CGcPduBase& aPdu);
    // Waits the full reply time again, for a reply still outstanding.
    void RestartReplyTimer();
    // Gives up on the current server and goes on with the next.
    void AbandonServer();
    // Every status in which the current server owes a reply.
    bool AwaitingReply() const;

    std::list<TransportAddress> m_serverlists;
    CRtTimerWrapper m_replyTimer;
    CRtAutoPtr<IConnection> m_pConnection;
    int m_PingStatus;
    int m_nPassesLeft;
    int m_bPassesExtended;
    int m_rtPing;

private:
    void OnConnectFailed();
    IConnProvider* Provider() const;

    CRtString m_strClusterId;
    CRtTimerWrapper m_pauseTimer;
    unsigned short m_wNextIndex;
    TransportAddress m_currentAddress;
    int m_nConnectFailures;
    int m_bSingleServer;
    // Redirects followed in this ping; two controllers naming each other would otherwise
    // keep the walk from ever reaching the end of the list.
    unsigned m_nRedirects;
    IConnProvider* m_pProvider;
};

#endif
