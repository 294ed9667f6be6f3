#ifndef RT_CN_PKG_SENDER_H
#define RT_CN_PKG_SENDER_H

#include <cstdint>

#include "util/h/RtMutex.h"
#include "util/network/RtConnAcceptorT.h"
#include "util/network/RtConnBase.h"
#include "util/network/RtConnConnectorT.h"

class CRtMessageBlock;

// A connection that passes messages through to its lower transport unframed and keeps at most one
// message the lower transport did not take at once. Over TCP the message boundaries the peer sees
// are those of its reads. Also the base of the length-packaged connection, which shares its
// waiting message, options, connect report and way down.
//
// Lives on the network thread (see CRtConnBase).
class CPkgSender : public CRtConnBase {
public:
    enum { STATUS_OPEN = 3 };

    explicit CPkgSender(unsigned aType);
    ~CPkgSender() override;

    // The hooks the framing connector and acceptor call.
    void SetConnConnector(CConnConnectorT<CPkgSender>* aConnector) {
        m_pConnConnector = aConnector;
    }
    void SetConnAcceptor(CConnAcceptorT<CPkgSender>* aAcceptor) { m_pConnAcceptor = aAcceptor; }
    void NeedKeepAlive(int) {}
    void ScheduleConnectTimer(const CRtTimeValue&) {}
    void CancelHandShake() {}

    RtResult SendData(CRtMessageBlock& aData, int aSendNow = 1, int aHandOver = 0,
                      DataPriority aPriority = DP_MEDIUM, int aNeedAck = 1) override;
    using IRtTransport::SendData;
    RtResult SetOption(unsigned int aCommand, void* aArg) override;
    RtResult GetOption(unsigned int aCommand, void* aArg) override;
    RtResult Disconnect(int aReason) override;

    void OnConnectIndication(int aReason, IRtTransport* aTrpt,
                             IRtAcceptorConnectorId* aRequestId) override;
    void OnReceive(CRtMessageBlock& aData, IRtTransport* aTrpt,
                   CRtTransportParameter* aPara = nullptr) override;
    void OnSend(IRtTransport* aTrpt, CRtTransportParameter* aPara = nullptr) override;
    void OnDisconnect(int aReason, IRtTransport* aTrpt) override;
    void OnTimer(CRtTimerWrapper*) override {}

protected:
    // aTypeBit is what GetOption(RT_OPT_TRANSPORT_TYPE) adds to the lower transport's word.
    CPkgSender(unsigned aType, uint32_t aTypeBit);

    // Reports a connect outcome to whichever of the two made this connection: on the connecting
    // side success and failure, on the listening side the accepted connection. A transport that
    // cannot be opened fails the connect, or loses that one accepted connection.
    template <class ConnectorType, class AcceptorType>
    void ReportConnect(int aReason, IRtTransport* aTrpt, ConnectorType* aConnector,
                       AcceptorType* aAcceptor) {
        if (aConnector) {
            if (aReason == RT_OK) aReason = AttachLower(aTrpt);
            IRtAcceptorConnectorSink* sink = aConnector->GetConnectorSink();
            if (sink)
                sink->OnConnectIndication(aReason, aReason == RT_OK ? this : nullptr, aConnector);
        } else if (aAcceptor) {
            if (AttachLower(aTrpt) != RT_OK) return;
            IRtAcceptorConnectorSink* sink = aAcceptor->GetAcceptorSink();
            if (sink) sink->OnConnectIndication(aReason, this, aAcceptor);
        }
    }

    // Sends a chain now; what the lower transport does not take becomes the waiting message and
    // the chain counts as sent. RT_OK then; the lower transport's failure otherwise, the chain
    // untouched.
    RtResult SendOrKeep(CRtMessageBlock& aChain);
    // Sends the waiting message: RT_OK when none is left, RT_ERROR_PARTIAL_DATA while a rest waits;
    // after any other failure the message is dropped, as a broken transport will not take it later
    // either.
    RtResult Flush();
    // Flushes once the lower transport takes data again and tells the user it may send.
    void ResumeSending(CRtTransportParameter* aPara);
    // The flush of ResumeSending; the length-packaged connection logs what stays waiting.
    virtual RtResult FlushWaiting() { return Flush(); }
    // Ends the connection from inside: the lower transport goes with aLowerReason and the user
    // hears aUserReason once.
    void CloseConnection(int aLowerReason, int aUserReason);

    CRtMessageBlock* m_pMbSend;
    // Guards m_lowerTransport for option calls from other threads. The network thread alone
    // sets it, under this lock, and reads it without: the base's member cannot carry a mark.
    CRtMutexThreadRecursive m_Mutex;

private:
    RtResult AttachLower(IRtTransport* aTrpt) RT_EXCLUDES(m_Mutex);
    // Takes the lower transport out under the lock; the caller disconnects it.
    CRtAutoPtr<IRtTransport> DetachLower() RT_EXCLUDES(m_Mutex);

    const uint32_t m_dwTypeBit;
    CConnConnectorT<CPkgSender>* m_pConnConnector;
    CRtAutoPtr<CConnAcceptorT<CPkgSender> > m_pConnAcceptor;
};

#endif
