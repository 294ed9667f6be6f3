#ifndef RT_CONN_BASE_H
#define RT_CONN_BASE_H

#include <cstdint>

#include "util/h/RtConnectionInterface.h"
#include "util/h/RtMutex.h"
#include "util/h/RtReferenceControl.h"
#include "util/h/RtTimerWrapper.h"
#include "util/h/RtUtilTemplates.h"

// The common base of the connections that run a framing or reliability protocol over a lower
// transport. One object is a transport for its user, the sink of its lower transport, the sink
// of the connector or acceptor that made that transport, and the sink of its own timer; its last
// release deletes it later on the releasing thread, so callbacks may drop their own connection.
//
// Lives on the network thread; every call and callback happens there, and the count takes no
// lock.
class CRtConnBase : public IRtTransport,
                    public IRtTransportSink,
                    public IRtAcceptorConnectorSink,
                    public CRtTimerWrapperSink,
                    public CRtReferenceControlTimerDeleteT<CRtMutexNullSingleThread> {
public:
    // Status values every derived class shares; each adds its own between them.
    enum { STATUS_INIT = 0, STATUS_CLOSED = 1 };

    CRtConnBase();
    ~CRtConnBase() override;

    uint32_t AddReference() override;
    uint32_t ReleaseReference() override;

    RtResult OpenWithSink(IRtTransportSink* aSink) override;
    IRtTransportSink* GetSink() override { return m_pSink; }

    IRtTransport* GetLowerTransport() const { return m_lowerTransport.Get(); }
    unsigned short GetStatus() const { return m_status; }
    void SetStatus(unsigned short aStatus) { m_status = aStatus; }

    // The common way down: no more calls to the user, no lower transport, no timer.
    void Release();

protected:
    IRtTransportSink* m_pSink;
    CRtAutoPtr<IRtTransport> m_lowerTransport;
    unsigned short m_status;
    CRtTimerWrapper m_Timer;
};

#endif
