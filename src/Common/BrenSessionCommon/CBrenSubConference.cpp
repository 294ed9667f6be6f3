/*
 * Carries a sub-conference through a message block: the identifier, then the creator and two
 * values, then the description. Encode and Decode must keep this shared order, which differs from
 * the member order.
 */
#include "Common/BrenSessionCommon/CBrenSubConference.h"

#include "util/h/RtByteStream.h"

int CBrenSubConference::Encode(CRtMessageBlock& aBlock) const {
    m_id.Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_creator << m_value1 << m_value2;
    m_info.Encode(aBlock);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenSubConference::Decode(CRtMessageBlock& aBlock) {
    m_id.Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_creator >> m_value1 >> m_value2;
    m_info.Decode(aBlock);
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}
