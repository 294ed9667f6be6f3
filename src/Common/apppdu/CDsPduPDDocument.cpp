/*
 * Serialises a document action with its ids and, for some actions, a title. The action byte
 * decides whether a title is present, so writer and reader both ask HasTitle, and the reader does
 * so only after it has filled in the action.
 */
#include "Common/apppdu/CDsPduPDDocument.h"

#include "conference/Ds/CEMArchive.h"

namespace {
const unsigned short kType = 22;
}

// Type and version stay 0 here, to be filled by reading an archive.
CDsPduPDDocument::CDsPduPDDocument() : m_byAction(0), m_dwDocumentID(0), m_dwDocParam(0) {}

CDsPduPDDocument::CDsPduPDDocument(unsigned char action, unsigned int userNodeId,
                                   unsigned int documentId, unsigned int docParam)
    : CDsPduBase(kType, kVersion),
      m_byAction(action),
      m_dwDocumentID(documentId),
      m_dwDocParam(docParam) {
    SetUserNodeID(userNodeId);
}

CDsPduPDDocument::CDsPduPDDocument(unsigned char action, unsigned int userNodeId,
                                   unsigned int documentId, unsigned int docParam, int docType,
                                   const CRtString& title)
    : CDsPduBase(kType, kVersion),
      m_byAction(action),
      m_dwDocumentID(documentId),
      m_dwDocParam(docParam),
      m_Title(docType, title) {
    SetUserNodeID(userNodeId);
}

bool CDsPduPDDocument::HasTitle() const { return m_byAction == 1 || m_byAction == 2; }

int CDsPduPDDocument::SerializeToArchive(CEMArchive& ar) {
    WriteHeader(ar);
    ar << m_byAction << m_dwDocumentID << m_dwDocParam;
    if (HasTitle()) m_Title.Write(ar);
    return WriteOutcome(ar);
}

int CDsPduPDDocument::SerializeFromArchive(CEMArchive& ar) {
    ReadHeader(ar);
    ar >> m_byAction >> m_dwDocumentID >> m_dwDocParam;
    // With action 3, for example, no title is read and the one already held stays as it was.
    bool accepted = !HasTitle() || m_Title.Read(ar);
    return ReadOutcome(ar, accepted);
}
