#include "Common/BrenSessionCommon/CUpdatePriviledge.h"

#include "util/h/RtByteStream.h"

int CUpdatePriviledge::Encode(CRtMessageBlock& aBlock) const {
    m_userNodeId.Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_oldPriviledge << m_newPriviledge;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CUpdatePriviledge::Decode(CRtMessageBlock& aBlock) {
    m_userNodeId.Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_oldPriviledge >> m_newPriviledge;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}
