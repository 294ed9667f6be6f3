/*
 * Serialises a page action with its ids, dimensions and a block of depends data. The fixed part is
 * 40 bytes: 7 of header, 29 of fields and 4 for the block length, which is written even when it is
 * 0.
 */
#include "Common/apppdu/CDsPduPDPage.h"

#include "conference/Ds/CEMArchive.h"

namespace {
const unsigned short kType = 23;
}

// Type and version stay 0 here, so an object built this way is meant to be filled from an archive.
CDsPduPDPage::CDsPduPDPage()
    : m_byAction(0),
      m_dwPageID(0),
      m_dwBlockID(0),
      m_dwDocumentID(0),
      m_dwPageWidth(0),
      m_dwPageHeight(0),
      m_dwPageDataSize(0),
      m_dwValueA(0) {}

CDsPduPDPage::CDsPduPDPage(unsigned char action, unsigned int pageId, unsigned int blockId,
                           unsigned int documentId, unsigned int pageWidth, unsigned int pageHeight,
                           unsigned int valueA)
    : CDsPduBase(kType, kVersion),
      m_byAction(action),
      m_dwPageID(pageId),
      m_dwBlockID(blockId),
      m_dwDocumentID(documentId),
      m_dwPageWidth(pageWidth),
      m_dwPageHeight(pageHeight),
      m_dwPageDataSize(0),
      m_dwValueA(valueA) {}

void CDsPduPDPage::SetDependsDataInfo(unsigned char* data, unsigned int length, int copy) {
    m_DependsData.Set(data, length, copy);
}

int CDsPduPDPage::SerializeToArchive(CEMArchive& ar) {
    WriteHeader(ar);
    ar << m_byAction << m_dwPageID << m_dwBlockID << m_dwDocumentID << m_dwPageWidth
       << m_dwPageHeight << m_dwPageDataSize << m_dwValueA;
    m_DependsData.Write(ar);
    return WriteOutcome(ar);
}

int CDsPduPDPage::SerializeFromArchive(CEMArchive& ar) {
    ReadHeader(ar);
    ar >> m_byAction >> m_dwPageID >> m_dwBlockID >> m_dwDocumentID >> m_dwPageWidth >>
        m_dwPageHeight >> m_dwPageDataSize >> m_dwValueA;
    // A zero length keeps the block already held, so reusing one object for several reads can
    // carry depends data over.
    bool accepted = m_DependsData.Read(ar, true, nullptr);
    return ReadOutcome(ar, accepted);
}
