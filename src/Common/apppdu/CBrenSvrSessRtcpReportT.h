#ifndef CBREN_SVR_SESS_RTCP_REPORT_T_H
#define CBREN_SVR_SESS_RTCP_REPORT_T_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/apppdu/CAppPduCodec.h"
#include "Common/apppdu/CBrenAVCPduBase.h"
#include "util/h/RtString.h"

// An RTCP report relayed by the server: the sender's identifier, then the report as a string.
// The sender and the receiver reports differ only in their type byte and in the name of the
// report's accessor.
template <unsigned char Type>
class CBrenSvrSessRtcpReportT : public CBrenAVCPduBase {
public:
    CBrenSvrSessRtcpReportT() : CBrenAVCPduBase(Type), m_SrcId(0) {}
    CBrenSvrSessRtcpReportT(const CBrenSID& src, const CRtString& data)
        : CBrenAVCPduBase(Type), m_SrcId(src), m_strData(data) {}

    int Encode(CRtMessageBlock& block) {
        bool written = CBrenAVCPduBase::Encode(block) == RT_OK;
        CRtByteStreamIntel os(block);
        os << m_SrcId << m_strData;
        return written ? CAppPduCodec::Result(os) : RT_ERROR_FAILURE;
    }
    int Decode(CRtMessageBlock& block) {
        CRtByteStreamIntel is(block);
        CAppPduCodec::DecodeSid(block, is, m_SrcId);
        is >> m_strData;
        return CAppPduCodec::Result(is);
    }
    // The type byte, the identifier counted as 16 bytes and the string with its length.
    unsigned GetLength() const { return 19 + static_cast<unsigned>(m_strData.size()); }

    const CBrenSID& GetSrcId() const { return m_SrcId; }

protected:
    const CRtString& GetReport() const { return m_strData; }

private:
    CBrenSID m_SrcId;
    CRtString m_strData;
};

#endif
