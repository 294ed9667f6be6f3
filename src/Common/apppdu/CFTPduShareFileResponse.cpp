/*
 * Streams type 4098 with a string at each end, the file name first and the text last; reading
 * starts after the type.
 */
#include "Common/apppdu/CFTPduShareFileResponse.h"

CFTPduShareFileResponse::CFTPduShareFileResponse() : m_dwFileHandle(0), m_nResult(0) {}

CFTPduShareFileResponse::CFTPduShareFileResponse(const CRtString& fileName, unsigned int fileHandle,
                                                 int result, const CRtString& text)
    : m_strFileName(fileName), m_dwFileHandle(fileHandle), m_nResult(result), m_strText(text) {}

int CFTPduShareFileResponse::StreamFrom(CRtByteStreamIntel& stream) {
    stream >> m_strFileName >> m_dwFileHandle >> m_nResult >> m_strText;
    return 1;
}

int CFTPduShareFileResponse::StreamTo(CRtByteStreamIntel& stream) {
    stream << kType << m_strFileName << m_dwFileHandle << m_nResult << m_strText;
    return 1;
}

unsigned CFTPduShareFileResponse::GetStreamLength() {
    // 2 for the type, 2 beside the bytes of each string and 4 each for handle and result: 5 and 3
    // bytes of text give 22.
    return 14 + static_cast<unsigned>(m_strFileName.size() + m_strText.size());
}
