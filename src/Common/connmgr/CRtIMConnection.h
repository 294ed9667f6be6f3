#ifndef CRT_IM_CONNECTION_H
#define CRT_IM_CONNECTION_H

#include <cstdint>

#include "Common/BrenSessionCommon/TransportAddress.h"
#include "Common/connmgr/IConnection.h"
#include "util/h/RtConnectionInterface.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtUtilTemplates.h"

// The provider's connection over one transport, whose lower transport can be swapped while the
// user keeps the same object. The addresses are read once, at construction.
//
// References may be taken and released on any thread; every other call, and every transport
// callback, happens on the provider's thread.
class CRtIMConnection : public IRtTransportSink,
                        public IConnection,
                        public CRtReferenceControlT<CRtMutexThread> {
public:
    explicit CRtIMConnection(IRtTransport* aTransport);
    ~CRtIMConnection() override;

    void OnReceive(CRtMessageBlock& aData, IRtTransport* aTrpt,
                   CRtTransportParameter* aPara = nullptr) override;
    void OnSend(IRtTransport* aTrpt, CRtTransportParameter* aPara = nullptr) override;
    void OnDisconnect(int aReason, IRtTransport* aTrpt) override;

    uint32_t AddReference() override;
    uint32_t ReleaseReference() override;

    RtResult Initialize(IConnectionSink* aSink) override;
    RtResult SendData(CRtMessageBlock& aData, int aSendNow = 1,
                      RtRudpReliability aReliability = RT_RUDP_RELIABLE_ORDERED,
                      unsigned char aChannel = 0, int aResendLimit = -1) override;
    RtResult Disconnect(int aReason) override;
    RtResult GetOption(unsigned int aCommand, void* aArg) override;
    RtResult SetOption(unsigned int aCommand, void* aArg) override;

    int64_t GetStartTime() const { return m_llStartTime; }
    TransportAddress GetLoaclAddr() const { return m_addrLocal; }
    TransportAddress GetPeerAddr() const { return m_addrPeer; }

private:
    // RT_OPT_TRANSPORT_LOCAL_ADDR or RT_OPT_TRANSPORT_PEER_ADDR of the transport as a record whose
    // kind follows the type word.
    RtResult GetAddress(unsigned int aCommand, TransportAddress& aAddr);

    CRtAutoPtr<IRtTransport> m_transport;
    IConnectionSink* m_pSink;
    int m_bCanSend;
    int64_t m_llStartTime;
    TransportAddress m_addrLocal;
    TransportAddress m_addrPeer;
};

#endif
