/*
 * Reports itself to the connection when made and when destroyed, so each event is counted out even
 * if it never fires. Outside CS_HANDSHAKE_OK it sends nothing and returns RT_OK.
 */
#include "util/network/RtRudpSendBufferedEvent.h"

#include "util/network/RtCnRudp.h"

CRtRudpSendBufferedEvent::CRtRudpSendBufferedEvent(CRtRudpConn* aConn) : m_pConn(aConn) {
    m_pConn->OnSendBufferedEventMade();
}

CRtRudpSendBufferedEvent::~CRtRudpSendBufferedEvent() { m_pConn->OnSendBufferedEventEnded(); }

RtResult CRtRudpSendBufferedEvent::OnEventFire() {
    if (m_pConn->GetStatus() != CRtRudpConn::CS_HANDSHAKE_OK) return RT_OK;
    return m_pConn->SendBuffered_i();
}
