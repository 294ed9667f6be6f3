/*
 * Fills, writes and reads the record of one participant. Encode and Decode must list the fields in
 * the same order, since no field is tagged; a new field also has to be added to GetLength.
 */
#include "Common/BrenSessionCommon/CBrenRosterInfo.h"

#include "util/h/RtByteStream.h"

CBrenRosterInfo::CBrenRosterInfo() : m_role(0), m_priviledge(0), m_status(0), m_lastValue(0) {}

// The area code starts empty and the status at 0, as neither is a parameter; their setters or
// Decode supply them later.
CBrenRosterInfo::CBrenRosterInfo(const CBrenSID& aNodeId, const CCmUserID& aImUserId,
                                 const CRtString& aImUserName, unsigned int aRole,
                                 unsigned int aPriviledge, const CRtString& aUserData)
    : m_nodeId(aNodeId),
      m_imUserName(aImUserName),
      m_role(aRole),
      m_imUserId(aImUserId),
      m_priviledge(aPriviledge),
      m_userData(aUserData),
      m_status(0),
      m_lastValue(0) {}

int CBrenRosterInfo::Encode(CRtMessageBlock& aBlock) const {
    m_nodeId.Encode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream << m_imUserId << m_role << m_priviledge << m_imUserName << m_areaCode << m_userData
           << m_status << m_lastValue;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

int CBrenRosterInfo::Decode(CRtMessageBlock& aBlock) {
    m_nodeId.Decode(aBlock);
    CRtByteStreamIntel stream(aBlock);
    stream >> m_imUserId >> m_role >> m_priviledge >> m_imUserName >> m_areaCode >> m_userData >>
        m_status >> m_lastValue;
    return stream.IsGood() ? RT_OK : RT_ERROR_FAILURE;
}

unsigned int CBrenRosterInfo::GetLength() const {
    // The 42 is 12 for the node id, 8 for the user identity, 16 for four 32-bit values and 6 for
    // three length prefixes. Texts of 10, 0 and 5 bytes give 57.
    return static_cast<unsigned int>(42 + m_imUserName.length() + m_areaCode.length() +
                                     m_userData.length());
}
