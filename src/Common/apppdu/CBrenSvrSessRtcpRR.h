#ifndef CBREN_SVR_SESS_RTCP_RR_H
#define CBREN_SVR_SESS_RTCP_RR_H

#include "Common/apppdu/CBrenSvrSessRtcpReportT.h"

// Type 16: an RTCP receiver report relayed by the server.
class CBrenSvrSessRtcpRR : public CBrenSvrSessRtcpReportT<16> {
public:
    using CBrenSvrSessRtcpReportT::CBrenSvrSessRtcpReportT;

    const CRtString& GetRRData() const { return GetReport(); }
};

#endif
