/*
 * Streams type 4101 as name, handle and 16-bit file type, in the same order both ways; only
 * writing includes the PDU type.
 */
#include "Common/apppdu/CFTPduSearchFileRequest.h"

CFTPduSearchFileRequest::CFTPduSearchFileRequest() : m_dwFileHandle(0), m_wFileType(0) {}

CFTPduSearchFileRequest::CFTPduSearchFileRequest(const CRtString& fileName, unsigned int fileHandle,
                                                 unsigned short fileType)
    : m_strFileName(fileName), m_dwFileHandle(fileHandle), m_wFileType(fileType) {}

int CFTPduSearchFileRequest::StreamFrom(CRtByteStreamIntel& stream) {
    stream >> m_strFileName >> m_dwFileHandle >> m_wFileType;
    return 1;
}

int CFTPduSearchFileRequest::StreamTo(CRtByteStreamIntel& stream) {
    stream << kType << m_strFileName << m_dwFileHandle << m_wFileType;
    return 1;
}

unsigned CFTPduSearchFileRequest::GetStreamLength() {
    // 2 for the type, 2 beside the name's bytes, 4 for the handle and 2 for the file type: an
    // 8-byte name gives 18.
    return 10 + static_cast<unsigned>(m_strFileName.size());
}
