/*
 * Streams type 4097, the longest of the file-transfer PDUs: three strings, six integers and a
 * source identifier. StreamFrom and StreamTo must list them in the same order, since the data
 * carries no field names.
 */
#include "Common/apppdu/CFTPduShareFileRequest.h"

CFTPduShareFileRequest::CFTPduShareFileRequest()
    : m_dwFileSize(0),
      m_dwFileHandle(0),
      m_dwBlockSize(0),
      m_dwStartBlockHandle(0),
      m_dwBlockCount(0),
      m_SrcID(0),
      m_dwLastValue(0) {}

CFTPduShareFileRequest::CFTPduShareFileRequest(
    const CRtString& fileName, const CRtString& fileDescription, unsigned int fileSize,
    unsigned int fileHandle, unsigned int blockSize, unsigned int startBlockHandle,
    unsigned int blockCount, CBrenSID source, const CRtString& userName, unsigned int lastValue)
    : m_strFileName(fileName),
      m_strFileDescription(fileDescription),
      m_dwFileSize(fileSize),
      m_dwFileHandle(fileHandle),
      m_dwBlockSize(blockSize),
      m_dwStartBlockHandle(startBlockHandle),
      m_dwBlockCount(blockCount),
      m_SrcID(source),
      m_strUserName(userName),
      m_dwLastValue(lastValue) {}

int CFTPduShareFileRequest::StreamFrom(CRtByteStreamIntel& stream) {
    stream >> m_strFileName >> m_strFileDescription >> m_dwFileSize >> m_dwFileHandle >>
        m_dwBlockSize >> m_dwStartBlockHandle >> m_dwBlockCount >> m_SrcID >> m_strUserName >>
        m_dwLastValue;
    return 1;
}

int CFTPduShareFileRequest::StreamTo(CRtByteStreamIntel& stream) {
    stream << kType << m_strFileName << m_strFileDescription << m_dwFileSize << m_dwFileHandle
           << m_dwBlockSize << m_dwStartBlockHandle << m_dwBlockCount << m_SrcID << m_strUserName
           << m_dwLastValue;
    return 1;
}

unsigned CFTPduShareFileRequest::GetStreamLength() {
    // 2 for the type, 2 beside the bytes of each of three strings, 4 for each of six integers and
    // 16 for the source make 2 + 6 + 24 + 16 = 48. With strings of 5, 0 and 3 bytes the result is
    // 56.
    return 48 + static_cast<unsigned>(m_strFileName.size() + m_strFileDescription.size() +
                                      m_strUserName.size());
}
