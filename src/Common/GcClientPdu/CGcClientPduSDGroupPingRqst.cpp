#include "Common/GcClientPdu/CGcClientPduSDGroupPingRqst.h"

#include "util/h/RtByteStream.h"

CGcClientPduSDGroupPingRqst::CGcClientPduSDGroupPingRqst() : CGcPduBase(PDU_TYPE) {}

CGcClientPduSDGroupPingRqst::CGcClientPduSDGroupPingRqst(
    const CRtString& aClusterID, const CRtString& aGroupID, const CCmUserID& aUser,
    const CRtString& aText4, const CRtString& aText5, const CRtString& aArea,
    CRtMessageBlock& aData)
    : CGcPduBase(PDU_TYPE),
      m_clusterID(aClusterID),
      m_groupID(aGroupID),
      m_user(aUser),
      m_text4(aText4),
      m_text5(aText5),
      m_area(aArea) {
    CRtString bytes = aData.FlattenChained();
    unsigned int length = static_cast<unsigned int>(bytes.length());
    if (length == 0) return;
    // A block of its own, so that the copy shares no data block with the caller's chain.
    CRtMessageBlock copy(length, bytes.data(), CRtMessageBlock::COPY_DATA, length);
    m_data.Keep(&copy);
}

int CGcClientPduSDGroupPingRqst::Encode(CRtMessageBlock& aBlock) const {
    if (m_data.IsLost()) return RT_ERROR_OUT_OF_MEMORY;
    int rv = CGcPduBase::Encode(aBlock);
    if (RT_FAILED(rv)) return rv;
    CRtByteStreamIntel stream(aBlock);
    stream << m_clusterID << m_groupID << m_user << m_text4 << m_text5 << m_area;
    if (!stream.IsGood()) return RT_ERROR_FAILURE;
    m_data.LinkBehind(aBlock);
    return RT_OK;
}

int CGcClientPduSDGroupPingRqst::Decode(CRtMessageBlock& aBlock) {
    int rv = CGcPduBase::Decode(aBlock);
    if (RT_FAILED(rv)) return rv;
    CRtByteStreamIntel stream(aBlock);
    stream >> m_clusterID >> m_groupID >> m_user >> m_text4 >> m_text5 >> m_area;
    if (!stream.IsGood()) return RT_ERROR_FAILURE;
    m_data.TakeRest(aBlock);
    return RT_OK;
}

unsigned int CGcClientPduSDGroupPingRqst::GetLength() const {
    const CRtString* texts[] = {&m_clusterID, &m_groupID, &m_text4, &m_text5, &m_area};
    unsigned int length = CGcPduBase::GetLength() + 8;
    for (const CRtString* text : texts) length += CRtByteStreamIntel::StringStreamLength(*text);
    return length;
}
