#ifndef RT_RUDP_RECEIVE_TURN_EVENT_H
#define RT_RUDP_RECEIVE_TURN_EVENT_H

#include "util/h/RtThreadInterface.h"
#include "util/h/RtUtilTemplates.h"

class CRtRudpConn;

// Runs a reliable UDP connection's send cycle once the network thread has handled the datagrams
// that one wake-up of its reactor brought, so that their acknowledgements leave in that turn
// instead of on the next flow-control tick. Made and run on the network thread, where the
// connection's count lives, so it holds a reference.
class CRtRudpReceiveTurnEvent : public IRtEvent {
public:
    explicit CRtRudpReceiveTurnEvent(CRtRudpConn* aConn);
    ~CRtRudpReceiveTurnEvent() override;

    RtResult OnEventFire() override;

private:
    CRtAutoPtr<CRtRudpConn> m_pConn;
};

#endif
