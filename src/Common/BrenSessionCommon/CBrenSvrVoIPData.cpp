#include "Common/BrenSessionCommon/CBrenSvrVoIPData.h"

#include "util/h/RtByteStream.h"

CBrenSvrVoIPData::CBrenSvrVoIPData(CRtMessageBlock& aData) : m_pData(nullptr) { Keep(&aData); }

CBrenSvrVoIPData::CBrenSvrVoIPData(const CBrenSvrVoIPData& aOther) : m_pData(nullptr) {
    Keep(aOther.m_pData);
}

CBrenSvrVoIPData& CBrenSvrVoIPData::operator=(const CBrenSvrVoIPData& aOther) {
    if (&aOther != this) Keep(aOther.m_pData);
    return *this;
}

CBrenSvrVoIPData::~CBrenSvrVoIPData() { Keep(nullptr); }

void CBrenSvrVoIPData::Keep(const CRtMessageBlock* aData) {
    if (m_pData) m_pData->DestroyChained();
    m_pData = aData ? aData->DuplicateChained() : nullptr;
}

int CBrenSvrVoIPData::Encode(CRtMessageBlock& aBlock) {
    if (m_pData) aBlock.Append(m_pData);
    return RT_OK;
}

int CBrenSvrVoIPData::Decode(CRtMessageBlock& aBlock) {
    CRtByteStreamIntel stream(aBlock);
    unsigned short length = 0;
    stream >> length;
    if (!stream.IsGood()) return RT_ERROR_FAILURE;
    Keep(nullptr);
    unsigned take = length < aBlock.GetChainedLength() ? length : aBlock.GetChainedLength();
    if (take == 0) return RT_OK;
    // One copy of the packet's bytes into a data block of its own, which the kept duplicate
    // shares; the received chain may be caller memory that does not outlive the packet.
    CRtMessageBlock packet(take);
    if (packet.GetTopLevelSpace() < take) return RT_ERROR_OUT_OF_MEMORY;
    aBlock.Read(packet.GetTopLevelWritePtr(), take);
    packet.AdvanceTopLevelWritePtr(take);
    m_pData = packet.DuplicateChained();
    return m_pData ? RT_OK : RT_ERROR_OUT_OF_MEMORY;
}
