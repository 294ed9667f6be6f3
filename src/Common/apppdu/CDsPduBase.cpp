/*
 * Supplies the header and the result rules that the derived PDUs build on: each writes or reads
 * the header first, then its own fields, and asks the archive once at the end whether anything
 * failed.
 */
#include "Common/apppdu/CDsPduBase.h"

#include "conference/Ds/CEMArchive.h"

CDsPduBase::CDsPduBase() : m_dwUserNodeID(0), m_byVersion(0), m_wPduType(0) {}

CDsPduBase::CDsPduBase(unsigned short type, unsigned char version)
    : m_dwUserNodeID(0), m_byVersion(version), m_wPduType(type) {}

CDsPduBase::~CDsPduBase() {}

int CDsPduBase::SerializeToArchive(CEMArchive& ar) {
    WriteHeader(ar);
    return WriteOutcome(ar);
}

int CDsPduBase::SerializeFromArchive(CEMArchive& ar) {
    ReadHeader(ar);
    return ReadOutcome(ar, true);
}

void CDsPduBase::WriteHeader(CEMArchive& ar) const {
    // The wire order differs from the member order and must match ReadHeader.
    ar << m_byVersion << m_wPduType << m_dwUserNodeID;
}

// Overwrites the type and version set at construction without comparing them.
void CDsPduBase::ReadHeader(CEMArchive& ar) { ar >> m_byVersion >> m_wPduType >> m_dwUserNodeID; }

void CDsPduBase::CopyHeader(const CDsPduBase& other) {
    m_dwUserNodeID = other.m_dwUserNodeID;
    m_byVersion = other.m_byVersion;
    m_wPduType = other.m_wPduType;
}

int CDsPduBase::WriteOutcome(const CEMArchive& ar) { return ar.WriteFailed() ? 0 : 1; }

int CDsPduBase::ReadOutcome(const CEMArchive& ar, bool accepted) {
    return accepted && !ar.ReadFailed() ? 1 : 0;
}
