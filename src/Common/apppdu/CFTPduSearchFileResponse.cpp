/*
 * Streams type 4102, which has the fields of the search request in the same order, followed by a
 * 16-bit result. Reading begins after the type.
 */
#include "Common/apppdu/CFTPduSearchFileResponse.h"

CFTPduSearchFileResponse::CFTPduSearchFileResponse()
    : m_dwFileHandle(0), m_wFileType(0), m_wResult(0) {}

CFTPduSearchFileResponse::CFTPduSearchFileResponse(const CRtString& fileName,
                                                   unsigned int fileHandle, unsigned short fileType,
                                                   unsigned short result)
    : m_strFileName(fileName),
      m_dwFileHandle(fileHandle),
      m_wFileType(fileType),
      m_wResult(result) {}

int CFTPduSearchFileResponse::StreamFrom(CRtByteStreamIntel& stream) {
    stream >> m_strFileName >> m_dwFileHandle >> m_wFileType >> m_wResult;
    return 1;
}

int CFTPduSearchFileResponse::StreamTo(CRtByteStreamIntel& stream) {
    stream << kType << m_strFileName << m_dwFileHandle << m_wFileType << m_wResult;
    return 1;
}

unsigned CFTPduSearchFileResponse::GetStreamLength() {
    // 2 for the type, 2 beside the name's bytes, 4 for the handle and 2 each for file type and
    // result: an 8-byte name gives 20.
    return 12 + static_cast<unsigned>(m_strFileName.size());
}
