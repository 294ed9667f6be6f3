/*
 * Calls Release() through a plain pointer, so the flow control must still exist when the event
 * fires.
 */
#include "util/network/RtRudpFlowControlReleaseEvent.h"

#include "util/network/RtRudpFlowControl.h"

RtResult CRtRudpFlowControlReleaseEvent::OnEventFire() {
    m_pFlowControl->Release();
    return RT_OK;
}
