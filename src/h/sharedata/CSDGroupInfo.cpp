/*
 * Turns a group description into its byte form and back; Encode and Decode must name the same
 * fields in the same order.
 */
#include "h/sharedata/CSDGroupInfo.h"

#include "util/h/RtByteStream.h"

// The 14 fixed bytes are two for m_value and four for m_p2p, leaving two beside each of the four
// texts.
unsigned int CSDGroupInfo::GetLength() const {
    return 14 + static_cast<unsigned int>(m_groupID.length() + m_groupName.length() +
                                          m_area.length() + m_spareText.length());
}

int CSDGroupInfo::Encode(CRtMessageBlock& aBlock) const {
    CRtByteStreamIntel stream(aBlock);
    stream << m_groupID << static_cast<unsigned short>(m_value) << m_groupName << m_p2p << m_area
           << m_spareText;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CSDGroupInfo::Decode(CRtMessageBlock& aBlock) {
    CRtByteStreamIntel stream(aBlock);
    unsigned short fileMode = static_cast<unsigned short>(m_value);
    stream >> m_groupID >> fileMode >> m_groupName >> m_p2p >> m_area >> m_spareText;
    m_value = fileMode;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}
