/*
 * Carries one record string behind the type word. Encode writes the type first and Decode reads it
 * back from the block, so a caller must hand Decode a block whose type word is still unread.
 */
#include "Common/PingSvrClientPdu/CClientNetSpeedRecordToPingSvr.h"

#include "util/h/RtByteStream.h"

// Gives the decoder an object whose record Decode then fills.
CClientNetSpeedRecordToPingSvr::CClientNetSpeedRecordToPingSvr() : CPingSvrPduBase(PDU_TYPE) {}

CClientNetSpeedRecordToPingSvr::CClientNetSpeedRecordToPingSvr(const CRtString& aRecord)
    : CPingSvrPduBase(PDU_TYPE), m_record(aRecord) {}

int CClientNetSpeedRecordToPingSvr::Encode(CRtMessageBlock& aBlock) const {
    CRtByteStreamIntel stream(aBlock);
    stream << m_type << m_record;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CClientNetSpeedRecordToPingSvr::Decode(CRtMessageBlock& aBlock) {
    CRtByteStreamIntel stream(aBlock);
    stream >> m_type >> m_record;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CClientNetSpeedRecordToPingSvr::GetLength() const {
    return CPingSvrPduBase::GetLength() + CRtByteStreamIntel::StringStreamLength(m_record);
}
