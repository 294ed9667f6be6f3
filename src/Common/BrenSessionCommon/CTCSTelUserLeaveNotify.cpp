#include "Common/BrenSessionCommon/CTCSTelUserLeaveNotify.h"

#include "util/h/RtByteStream.h"

CTCSTelUserLeaveNotify::CTCSTelUserLeaveNotify()
    : CBrenSvrPduBase(PDU_TYPE, CBrenSID(), CBrenSID(), DATA_FLAG_APPLICATION, DP_HIGH) {}

CTCSTelUserLeaveNotify::CTCSTelUserLeaveNotify(const CBrenSID& aSrc, const CBrenSID& aDst,
                                               const CPhoneInfo& aPhoneNo)
    : CBrenSvrPduBase(PDU_TYPE, aSrc, aDst, DATA_FLAG_APPLICATION, DP_HIGH), m_phoneNo(aPhoneNo) {}

int CTCSTelUserLeaveNotify::Encode(CRtMessageBlock& aBlock) const {
    CBrenSvrPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_phoneNo;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CTCSTelUserLeaveNotify::Decode(CRtMessageBlock& aBlock) {
    CBrenSvrPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_phoneNo;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CTCSTelUserLeaveNotify::GetLength() const {
    return CBrenSvrPduBase::GetLength() + m_phoneNo.GetLength();
}
