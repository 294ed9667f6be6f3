#ifndef CBREN_SVR_SESS_RTCP_SR_H
#define CBREN_SVR_SESS_RTCP_SR_H

#include "CBrenAVCPduBase.h"
#include "CBrenSID.h"
#include "RtString.h"

// Type 15: an RTCP sender report relayed by the server.
class CBrenSvrSessRtcpSR : public CBrenAVCPduBase {
public:
    CBrenSvrSessRtcpSR();
    CBrenSvrSessRtcpSR(const CBrenSID& src, const CRtString& data);

    int Encode(CRtMessageBlock& block);
    int Decode(CRtMessageBlock& block);
    unsigned GetLength() const;

    const CBrenSID& GetSrcId() const { return m_SrcId; }
    const CRtString& GetSRData() const { return m_strSRData; }

private:
    CBrenSID m_SrcId;
    CRtString m_strSRData;
};

#endif
