/*
 * Holds and hands out one duplicated block chain together with its send parameters. The
 * constructor and assignment each take their own duplicate, and every release goes through
 * ReleaseData, so no two packages destroy the same chain.
 */
#include "Common/BrenSessionCommon/videobuffer/CDataPackage.h"

CDataPackage::CDataPackage()
    : m_pData(nullptr), m_priority(DP_NORMAL), m_dataFlag(0), m_sequence(0) {}

CDataPackage::CDataPackage(DATA_Priority aPriority, uint32_t aDataFlag, CRtMessageBlock& aData,
                           uint16_t aSequence)
    : m_pData(aData.DuplicateChained()),
      m_priority(aPriority),
      m_dataFlag(aDataFlag),
      m_sequence(aSequence) {}

CDataPackage::~CDataPackage() { ReleaseData(); }

CDataPackage& CDataPackage::operator=(const CDataPackage& aOther) {
    if (this == &aOther) return *this;
    ReleaseData();
    // ReleaseData has already set m_pData to null, so copying from a package without a block
    // leaves this one without a block too.
    if (aOther.m_pData) m_pData = aOther.m_pData->DuplicateChained();
    m_priority = aOther.m_priority;
    m_dataFlag = aOther.m_dataFlag;
    m_sequence = aOther.m_sequence;
    return *this;
}

CRtString CDataPackage::DumpInfo(bool) const { return CRtString(); }

void CDataPackage::ReleaseData() {
    if (m_pData) m_pData->DestroyChained();
    m_pData = nullptr;
}
