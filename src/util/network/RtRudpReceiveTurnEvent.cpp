/*
 * Passes the fired event to RunReceiveTurnCycle() and returns its result; the reference is held
 * until the event is destroyed.
 */
#include "util/network/RtRudpReceiveTurnEvent.h"

#include "util/network/RtCnRudp.h"

CRtRudpReceiveTurnEvent::CRtRudpReceiveTurnEvent(CRtRudpConn* aConn) : m_pConn(aConn) {}

CRtRudpReceiveTurnEvent::~CRtRudpReceiveTurnEvent() {}

RtResult CRtRudpReceiveTurnEvent::OnEventFire() { return m_pConn->RunReceiveTurnCycle(); }
