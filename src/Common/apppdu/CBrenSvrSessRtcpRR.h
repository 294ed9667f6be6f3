#ifndef CBREN_SVR_SESS_RTCP_RR_H
#define CBREN_SVR_SESS_RTCP_RR_H

#include "CBrenAVCPduBase.h"
#include "CBrenSID.h"
#include "RtString.h"

// Type 16: an RTCP receiver report relayed by the server.
class CBrenSvrSessRtcpRR : public CBrenAVCPduBase {
public:
    CBrenSvrSessRtcpRR();
    CBrenSvrSessRtcpRR(const CBrenSID& src, const CRtString& data);

    int Encode(CRtMessageBlock& block);
    int Decode(CRtMessageBlock& block);
    unsigned GetLength() const;

    const CBrenSID& GetSrcId() const { return m_SrcId; }
    const CRtString& GetRRData() const { return m_strRRData; }

private:
    CBrenSID m_SrcId;
    CRtString m_strRRData;
};

#endif
