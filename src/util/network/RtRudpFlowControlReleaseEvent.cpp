#include "RtRudpFlowControlReleaseEvent.h"

#include "RtRudpFlowControl.h"

RtResult CRtRudpFlowControlReleaseEvent::OnEventFire() {
    m_pFlowControl->Release();
    return RT_OK;
}
