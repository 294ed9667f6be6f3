#include "Common/sdcommon/pdu/CSDFileInfoRspn.h"

#include "util/h/RtByteStream.h"

CSDFileInfoRspn::CSDFileInfoRspn()
    : CSDFileInfoRqst(TYPE_FILE_INFO_RSPN, CBrenSID(), CBrenSID(), 0, _GUID()), m_result(0) {}

CSDFileInfoRspn::CSDFileInfoRspn(const CBrenSID& aSrc, const CBrenSID& aDst,
                                 unsigned int aFileHandle, const _GUID& aFileID, int aResult)
    : CSDFileInfoRqst(TYPE_FILE_INFO_RSPN, aSrc, aDst, aFileHandle, aFileID), m_result(aResult) {}

int CSDFileInfoRspn::Encode(CRtMessageBlock& aBlock) const {
    int rv = CSDFileInfoRqst::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_result;
    return rv == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CSDFileInfoRspn::Decode(CRtMessageBlock& aBlock) {
    int rv = CSDFileInfoRqst::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_result;
    return rv == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}
