/*
 * Streams type 4099 as name, handle and reason; the reading side starts after the type.
 */
#include "Common/apppdu/CFTPduFileStatus.h"

CFTPduFileStatus::CFTPduFileStatus() : m_dwFileHandle(0), m_nReason(0) {}

CFTPduFileStatus::CFTPduFileStatus(const CRtString& fileName, unsigned int fileHandle, int reason)
    : m_strFileName(fileName), m_dwFileHandle(fileHandle), m_nReason(reason) {}

int CFTPduFileStatus::StreamFrom(CRtByteStreamIntel& stream) {
    stream >> m_strFileName >> m_dwFileHandle >> m_nReason;
    return 1;
}

int CFTPduFileStatus::StreamTo(CRtByteStreamIntel& stream) {
    stream << kType << m_strFileName << m_dwFileHandle << m_nReason;
    return 1;
}

unsigned CFTPduFileStatus::GetStreamLength() {
    // 2 for the type, 2 beside the name's bytes, 4 each for handle and reason: a 10-byte name
    // gives 22.
    return 12 + static_cast<unsigned>(m_strFileName.size());
}
