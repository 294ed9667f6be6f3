/*
 * Serialises a document action with its ids, page count, depends data and, for actions 1 and 2, a
 * title. The depends data always precedes the title, and a refused block stops the read before the
 * title. Clone copies the fields but only borrows the depends data.
 */
#include "Common/apppdu/CDsPduPDDocumentV25.h"

#include <new>

#include "conference/Ds/CEMArchive.h"

namespace {
const unsigned short kType = 40;
}

// Type and version stay 0 until a read or CopyHeader supplies them, which is how Clone uses this
// constructor.
CDsPduPDDocumentV25::CDsPduPDDocumentV25()
    : m_byAction(0), m_dwDocumentID(0), m_dwDocParam(0), m_dwPageTotalCount(0), m_dwValueA(0) {}

// Delegates with document type 0 and an empty title, which is what actions 1 and 2 then send.
CDsPduPDDocumentV25::CDsPduPDDocumentV25(unsigned char action, unsigned int userNodeId,
                                         unsigned int documentId, unsigned int docParam)
    : CDsPduPDDocumentV25(action, userNodeId, documentId, docParam, 0, CRtString()) {}

CDsPduPDDocumentV25::CDsPduPDDocumentV25(unsigned char action, unsigned int userNodeId,
                                         unsigned int documentId, unsigned int docParam,
                                         int docType, const CRtString& title)
    : CDsPduBase(kType, kVersion),
      m_byAction(action),
      m_dwDocumentID(documentId),
      m_dwDocParam(docParam),
      m_dwPageTotalCount(0),
      m_dwValueA(0),
      m_Title(docType, title) {
    SetUserNodeID(userNodeId);
}

bool CDsPduPDDocumentV25::HasTitle() const { return m_byAction == 1 || m_byAction == 2; }

void CDsPduPDDocumentV25::SetDependsDataInfo(unsigned char* data, unsigned int length, int copy) {
    m_DependsData.Set(data, length, copy);
}

int CDsPduPDDocumentV25::SerializeToArchive(CEMArchive& ar) {
    WriteHeader(ar);
    ar << m_byAction << m_dwDocumentID << m_dwDocParam << m_dwPageTotalCount << m_dwValueA;
    m_DependsData.Write(ar);
    if (HasTitle()) m_Title.Write(ar);
    return WriteOutcome(ar);
}

int CDsPduPDDocumentV25::SerializeFromArchive(CEMArchive& ar) {
    ReadHeader(ar);
    ar >> m_byAction >> m_dwDocumentID >> m_dwDocParam >> m_dwPageTotalCount >> m_dwValueA;
    // With keepOnEmpty true, a zero length leaves the block set earlier in place instead of
    // clearing it.
    bool accepted = m_DependsData.Read(ar, true, nullptr);
    if (accepted && HasTitle()) accepted = m_Title.Read(ar);
    return ReadOutcome(ar, accepted);
}

CDsPduPDDocumentV25* CDsPduPDDocumentV25::Clone() {
    CDsPduPDDocumentV25* clone = new (std::nothrow) CDsPduPDDocumentV25();
    if (!clone) return nullptr;
    // The header fields are private to the base, so they are copied through it.
    clone->CopyHeader(*this);
    clone->m_byAction = m_byAction;
    clone->m_dwDocumentID = m_dwDocumentID;
    clone->m_dwDocParam = m_dwDocParam;
    clone->m_dwPageTotalCount = m_dwPageTotalCount;
    clone->m_dwValueA = m_dwValueA;
    clone->m_Title = m_Title;
    // Only the pointer and length are taken, and the clone never frees them.
    clone->m_DependsData.Share(m_DependsData);
    return clone;
}
