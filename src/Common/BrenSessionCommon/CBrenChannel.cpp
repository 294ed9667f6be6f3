/*
 * Writes a channel record to a message block and reads it back; both directions must keep the same
 * field order, owner before channel id.
 */
#include "Common/BrenSessionCommon/CBrenChannel.h"

#include "util/h/RtByteStream.h"

int CBrenChannel::Encode(CRtMessageBlock& aBlock) const {
    m_ownerId.Encode(aBlock);
    m_channelId.Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_type << m_value << m_data;
    return RT_OK;
}

int CBrenChannel::Decode(CRtMessageBlock& aBlock) {
    m_ownerId.Decode(aBlock);
    m_channelId.Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_type >> m_value >> m_data;
    return RT_OK;
}
