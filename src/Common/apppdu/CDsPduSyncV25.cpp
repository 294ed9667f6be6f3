/*
 * Builds, writes and reads PDU type 43: the header, the fixed fields in the same order both ways,
 * then the depends data as a block at the end. That block's own reader decides whether received
 * data is accepted.
 */
#include "Common/apppdu/CDsPduSyncV25.h"

#include "conference/Ds/CEMArchive.h"

namespace {
const unsigned short kType = 43;
}

CDsPduSyncV25::CDsPduSyncV25() : CDsPduSyncV25(0, 0, 0, 0) {}

CDsPduSyncV25::CDsPduSyncV25(unsigned char action, unsigned int documentId, unsigned int pageNo,
                             unsigned int valueA)
    : CDsPduBase(kType, kVersion),
      m_byAction(action),
      m_dwDocumentID(documentId),
      m_dwPageNo(pageNo),
      m_nAngle(0),
      m_nZoomFactor(0),
      m_dwHScrollBar(0),
      m_dwVScrollBar(0),
      m_dwValueA(valueA),
      m_dwValueB(0),
      m_dwValueC(0),
      m_dwPageType(0) {}

void CDsPduSyncV25::SetDependsDataInfo(unsigned char* data, unsigned int length, int copy) {
    m_DependsData.Set(data, length, copy);
}

tagCmdPageChange* CDsPduSyncV25::GetDependsData() const {
    // The struct's size counts its padding: its two fields fill 5 bytes, yet a block of 5 to 7
    // bytes gives null. The result is a cast of the block's pointer, not a copy.
    if (m_DependsData.GetLength() < sizeof(tagCmdPageChange)) return nullptr;
    return reinterpret_cast<tagCmdPageChange*>(m_DependsData.GetData());
}

int CDsPduSyncV25::SerializeToArchive(CEMArchive& ar) {
    WriteHeader(ar);
    ar << m_byAction << m_dwDocumentID << m_dwPageNo << m_nAngle << m_nZoomFactor << m_dwHScrollBar
       << m_dwVScrollBar << m_dwValueA << m_dwValueB << m_dwValueC << m_dwPageType;
    m_DependsData.Write(ar);
    return WriteOutcome(ar);
}

int CDsPduSyncV25::SerializeFromArchive(CEMArchive& ar) {
    ReadHeader(ar);
    ar >> m_byAction >> m_dwDocumentID >> m_dwPageNo >> m_nAngle >> m_nZoomFactor >>
        m_dwHScrollBar >> m_dwVScrollBar >> m_dwValueA >> m_dwValueB >> m_dwValueC >> m_dwPageType;
    // A refused block does not return early; ReadOutcome turns the verdict into the result.
    bool accepted = m_DependsData.Read(ar, true, nullptr);
    return ReadOutcome(ar, accepted);
}
