#ifndef RT_CHANNEL_HTTP_SERVER_ACCEPTOR_H
#define RT_CHANNEL_HTTP_SERVER_ACCEPTOR_H

#include "util/h/RtReferenceControl.h"
#include "util/h/RtUtilTemplates.h"
#include "util/network/RtChannelHttpServerInterface.h"

// Listens on a TCP port and wraps every accepted connection in an HTTP server channel for the
// listening sink. Lives on the listening thread: StartListen, StopListen, the release and every
// OnServerCreation happen there. No lock.
class CRtChannelHttpServerAcceptor : public IRtChannelServerAcceptor,
                                     public CRtReferenceControlT<CRtMutexNullSingleThread>,
                                     public IRtAcceptorConnectorSink {
public:
    // Bit 0 asks for the package-sender layer, which has no server in this library.
    explicit CRtChannelHttpServerAcceptor(unsigned aFlags);
    ~CRtChannelHttpServerAcceptor() override;

    uint32_t AddReference() override;
    uint32_t ReleaseReference() override;

    RtResult StartListen(IRtChannelServerSink* aSink, const CRtInetAddr& aAddrListen) override;
    RtResult StopListen(int aReason) override;

    void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                             IRtAcceptorConnectorId* aRequestId) override;

private:
    // The TCP acceptor keeps this object as a raw sink: it is told to stop before it is let go.
    RtResult ReleaseAcceptor(int aReason);

    IRtChannelServerSink* m_pSink;
    CRtAutoPtr<IRtAcceptor> m_pAcceptor;
    unsigned m_dwFlags;
};

#endif
