#ifndef RT_RUDP_FLOW_CONTROL_RELEASE_EVENT_H
#define RT_RUDP_FLOW_CONTROL_RELEASE_EVENT_H

#include "util/h/RtThreadInterface.h"

class CRtRudpFlowControl;

// Runs the flow control's release on the network thread, where its connections and timer live.
class CRtRudpFlowControlReleaseEvent : public IRtEvent {
public:
    explicit CRtRudpFlowControlReleaseEvent(CRtRudpFlowControl* aFlowControl)
        : m_pFlowControl(aFlowControl) {}

    RtResult OnEventFire() override;

private:
    CRtRudpFlowControl* m_pFlowControl;
};

#endif
