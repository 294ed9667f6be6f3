#include "Common/sdcommon/pdu/CSDFileInfoRqst.h"

#include "Common/sdcommon/pdu/SDGuidStream.h"
#include "util/h/RtByteStream.h"

CSDFileInfoRqst::CSDFileInfoRqst()
    : CSDFileInfoRqst(TYPE_FILE_INFO_RQST, CBrenSID(), CBrenSID(), 0, _GUID()) {}

CSDFileInfoRqst::CSDFileInfoRqst(const CBrenSID& aSrc, const CBrenSID& aDst,
                                 unsigned int aFileHandle, const _GUID& aFileID)
    : CSDFileInfoRqst(TYPE_FILE_INFO_RQST, aSrc, aDst, aFileHandle, aFileID) {}

CSDFileInfoRqst::CSDFileInfoRqst(unsigned short aType, const CBrenSID& aSrc, const CBrenSID& aDst,
                                 unsigned int aFileHandle, const _GUID& aFileID)
    : CSDPduBase(aType, aSrc, aDst, DATA_FLAG_CONTROL),
      m_fileHandle(aFileHandle),
      m_fileID(aFileID) {}

int CSDFileInfoRqst::Encode(CRtMessageBlock& aBlock) const {
    int header = CSDPduBase::Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_fileHandle << m_fileID;
    return header == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CSDFileInfoRqst::Decode(CRtMessageBlock& aBlock) {
    int header = CSDPduBase::Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_fileHandle >> m_fileID;
    return header == RT_OK && stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}
