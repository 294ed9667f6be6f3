/*
 * Streams type 4100; StreamTo writes the type first, while StreamFrom expects it to have been read
 * already.
 */
#include "Common/apppdu/CFTPduFileBlock.h"

CFTPduFileBlock::CFTPduFileBlock() : m_dwFileHandle(0), m_dwBlock(0) {}

CFTPduFileBlock::CFTPduFileBlock(const CRtString& fileName, unsigned int fileHandle,
                                 unsigned int block)
    : m_strFileName(fileName), m_dwFileHandle(fileHandle), m_dwBlock(block) {}

int CFTPduFileBlock::StreamFrom(CRtByteStreamIntel& stream) {
    stream >> m_strFileName >> m_dwFileHandle >> m_dwBlock;
    return 1;
}

int CFTPduFileBlock::StreamTo(CRtByteStreamIntel& stream) {
    stream << kType << m_strFileName << m_dwFileHandle << m_dwBlock;
    return 1;
}

unsigned CFTPduFileBlock::GetStreamLength() {
    // 2 for the type, 2 beside the name's bytes and 4 for each integer: a 5-byte name gives 17.
    return 12 + static_cast<unsigned>(m_strFileName.size());
}
