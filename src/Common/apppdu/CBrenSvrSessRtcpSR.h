#ifndef CBREN_SVR_SESS_RTCP_SR_H
#define CBREN_SVR_SESS_RTCP_SR_H

#include "Common/apppdu/CBrenSvrSessRtcpReportT.h"

// Type 15: an RTCP sender report relayed by the server.
class CBrenSvrSessRtcpSR : public CBrenSvrSessRtcpReportT<15> {
public:
    using CBrenSvrSessRtcpReportT::CBrenSvrSessRtcpReportT;

    const CRtString& GetSRData() const { return GetReport(); }
};

#endif
