/*
 * Writes and reads the fields of PDU type 26 in one fixed order, the same both ways. Each
 * constructor ends in the protected one, which sets every field; values A and C start at 0 there
 * and change only by reading.
 */
#include "Common/apppdu/CDsPduSync.h"

#include "conference/Ds/CEMArchive.h"

namespace {
const unsigned short kType = 26;
}

CDsPduSync::CDsPduSync() : CDsPduSync(kType, 0, 0, 0, 0, 0) {}

CDsPduSync::CDsPduSync(unsigned char action, unsigned int documentId, unsigned int pageNo,
                       unsigned int valueD)
    : CDsPduSync(kType, action, documentId, pageNo, 0, valueD) {}

// A derived class passes its own type here and keeps this field order, as type 39 does.
CDsPduSync::CDsPduSync(unsigned short type, unsigned char action, unsigned int documentId,
                       unsigned int pageNo, unsigned int valueB, unsigned int valueD)
    : CDsPduBase(type, kVersion),
      m_byAction(action),
      m_dwDocumentID(documentId),
      m_dwPageNo(pageNo),
      m_nValueA(0),
      m_dwValueB(valueB),
      m_dwValueC(0),
      m_dwValueD(valueD) {}

int CDsPduSync::SerializeToArchive(CEMArchive& ar) {
    WriteHeader(ar);
    ar << m_byAction << m_dwDocumentID << m_dwPageNo << m_nValueA << m_dwValueB << m_dwValueC
       << m_dwValueD;
    return WriteOutcome(ar);
}

int CDsPduSync::SerializeFromArchive(CEMArchive& ar) {
    ReadHeader(ar);
    ar >> m_byAction >> m_dwDocumentID >> m_dwPageNo >> m_nValueA >> m_dwValueB >> m_dwValueC >>
        m_dwValueD;
    return ReadOutcome(ar, true);
}
