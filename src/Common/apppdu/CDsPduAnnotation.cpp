/*
 * Reads and writes a fixed-size annotation record after the common header: one u8 and six u32
 * values, 32 bytes with the seven of the header. The object that may follow is left in the archive
 * for the caller.
 */
#include "Common/apppdu/CDsPduAnnotation.h"

#include "conference/Ds/CEMArchive.h"

namespace {
const unsigned short kType = 24;
}

CDsPduAnnotation::CDsPduAnnotation()
    : CDsPduBase(kType, kVersion),
      m_byAction(0),
      m_dwPageID(0),
      m_dwDocID(0),
      m_dwAnnoID(0),
      m_dwUserNodID(0),
      m_dwAnnoType(0),
      m_dwParam(0) {}

// The user node id given here goes into the body; the header's own node id stays 0 until
// SetUserNodeID is called.
CDsPduAnnotation::CDsPduAnnotation(unsigned int annoType, unsigned char action, unsigned int pageId,
                                   unsigned int docId, unsigned int annoId, unsigned int userNodeId,
                                   unsigned int param)
    : CDsPduBase(kType, kVersion),
      m_byAction(action),
      m_dwPageID(pageId),
      m_dwDocID(docId),
      m_dwAnnoID(annoId),
      m_dwUserNodID(userNodeId),
      m_dwAnnoType(annoType),
      m_dwParam(param) {}

int CDsPduAnnotation::SerializeToArchive(CEMArchive& ar) {
    WriteHeader(ar);
    ar << m_byAction << m_dwPageID << m_dwDocID << m_dwAnnoID << m_dwUserNodID << m_dwAnnoType
       << m_dwParam;
    return WriteOutcome(ar);
}

int CDsPduAnnotation::SerializeFromArchive(CEMArchive& ar) {
    ReadHeader(ar);
    ar >> m_byAction >> m_dwPageID >> m_dwDocID >> m_dwAnnoID >> m_dwUserNodID >> m_dwAnnoType >>
        m_dwParam;
    // No field carries a length, so only running out of bytes can fail the read.
    return ReadOutcome(ar, true);
}
