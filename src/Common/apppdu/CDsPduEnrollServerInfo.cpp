/*
 * Carries two type bytes, two u32 values and a variable block of info data behind the common
 * header. Without info data it takes 21 bytes: 7 of header, 10 of fields and 4 for the zero
 * length.
 */
#include "Common/apppdu/CDsPduEnrollServerInfo.h"

#include "conference/Ds/CEMArchive.h"

namespace {
const unsigned short kType = 21;
}

CDsPduEnrollServerInfo::CDsPduEnrollServerInfo()
    : CDsPduBase(kType, kVersion),
      m_byDataType(0),
      m_byAttention(0),
      m_dwValueA(0),
      m_dwValueB(0) {}

// The attention byte comes first here, but the data type goes first on the wire.
CDsPduEnrollServerInfo::CDsPduEnrollServerInfo(unsigned char attention, unsigned char dataType,
                                               unsigned int valueA, unsigned int valueB)
    : CDsPduBase(kType, kVersion),
      m_byDataType(dataType),
      m_byAttention(attention),
      m_dwValueA(valueA),
      m_dwValueB(valueB) {}

void CDsPduEnrollServerInfo::SetInfoData(unsigned char* data, unsigned int length, int copy) {
    m_InfoData.Set(data, length, copy);
}

int CDsPduEnrollServerInfo::SerializeToArchive(CEMArchive& ar) {
    WriteHeader(ar);
    ar << m_byDataType << m_byAttention << m_dwValueA << m_dwValueB;
    m_InfoData.Write(ar);
    return WriteOutcome(ar);
}

int CDsPduEnrollServerInfo::SerializeFromArchive(CEMArchive& ar) {
    ReadHeader(ar);
    ar >> m_byDataType >> m_byAttention >> m_dwValueA >> m_dwValueB;
    // Passing false makes a zero length drop any block held before, unlike in the document and
    // page PDUs.
    bool accepted = m_InfoData.Read(ar, false, nullptr);
    return ReadOutcome(ar, accepted);
}
