/*
 * Writes and reads the conference ping in one fixed field order. The base class handles the type
 * word, the conference description codes itself into the same block, and a byte stream carries the
 * remaining fields. Encode, Decode and GetLength must change together when a field is added.
 */
#include "Common/GcClientPdu/CGcClientPduConfPingRqst.h"

#include "util/h/RtByteStream.h"

CGcClientPduConfPingRqst::CGcClientPduConfPingRqst()
    : CGcPduBase(PDU_TYPE), m_role(0), m_serverType(0), m_mainConfServerID(0) {}

CGcClientPduConfPingRqst::CGcClientPduConfPingRqst(unsigned short aServerType,
                                                   const CConfDetailInfo& aConference,
                                                   const CCmUserID& aUser,
                                                   const CRtString& aUserArea, unsigned int aRole,
                                                   unsigned int aMainConfServerID)
    : CGcPduBase(PDU_TYPE),
      m_conference(aConference),
      m_user(aUser),
      m_userArea(aUserArea),
      m_role(aRole),
      m_serverType(aServerType),
      m_mainConfServerID(aMainConfServerID) {}

int CGcClientPduConfPingRqst::Encode(CRtMessageBlock& aBlock) const {
    int rv = CGcPduBase::Encode(aBlock);
    if (RT_FAILED(rv)) return rv;
    rv = m_conference.Encode(aBlock);
    if (RT_FAILED(rv)) return rv;
    // Opened only after the description is written, since both append to the same block and the
    // order of the calls is the wire order.
    CRtByteStreamIntel stream(aBlock);
    stream << m_user << m_userArea << m_role << m_serverType << m_mainConfServerID;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CGcClientPduConfPingRqst::Decode(CRtMessageBlock& aBlock) {
    int rv = CGcPduBase::Decode(aBlock);
    if (RT_FAILED(rv)) return rv;
    // A description cut short must not pass for a whole request.
    rv = m_conference.Decode(aBlock);
    if (RT_FAILED(rv)) return rv;
    CRtByteStreamIntel stream(aBlock);
    // A failure here comes after the conference was already decoded, so the members may hold a mix
    // of old and new values.
    stream >> m_user >> m_userArea >> m_role >> m_serverType >> m_mainConfServerID;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CGcClientPduConfPingRqst::GetLength() const {
    // 8 bytes are the user id; the last 10 are role 4, server type 2 and main conference server id
    // 4.
    return CGcPduBase::GetLength() + m_conference.GetLength() + 8 +
           CRtByteStreamIntel::StringStreamLength(m_userArea) + 10;
}
