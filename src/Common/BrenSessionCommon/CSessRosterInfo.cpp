#include "Common/BrenSessionCommon/CSessRosterInfo.h"

#include "util/h/RtByteStream.h"

int CSessRosterInfo::Encode(CRtMessageBlock& aBlock) const {
    m_userId.Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_status << m_text;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CSessRosterInfo::Decode(CRtMessageBlock& aBlock) {
    m_userId.Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_status >> m_text;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}
