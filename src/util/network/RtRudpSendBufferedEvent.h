#ifndef RT_RUDP_SEND_BUFFERED_EVENT_H
#define RT_RUDP_SEND_BUFFERED_EVENT_H

#include "util/h/RtThreadInterface.h"

class CRtRudpConn;

// Carries messages handed to a reliable UDP connection on another thread over to the network
// thread, where they become packets. Holds the connection without a reference, since its count
// belongs to the network thread; the connection counts the events on their way instead and
// defers its deletion until the last one has ended.
class CRtRudpSendBufferedEvent : public IRtEvent {
public:
    explicit CRtRudpSendBufferedEvent(CRtRudpConn* aConn);
    ~CRtRudpSendBufferedEvent() override;

    RtResult OnEventFire() override;

private:
    CRtRudpConn* m_pConn;
};

#endif
