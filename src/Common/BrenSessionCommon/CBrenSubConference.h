#ifndef CBREN_SUB_CONFERENCE_H
#define CBREN_SUB_CONFERENCE_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/BrenSessionCommon/CCmUserID.h"
#include "Common/BrenSessionCommon/CConfDetailInfo.h"
#include "util/h/RtMessageBlock.h"

// A sub-conference of the conference: its creator, identifier, two values carried unchanged
// and its description. Two sub-conferences are the same when their conference ids are.
class CBrenSubConference {
public:
    CBrenSubConference() : m_value1(0), m_value2(0) {}
    CBrenSubConference(const CCmUserID& aCreator, const CConfDetailInfo& aInfo)
        : m_creator(aCreator), m_value1(0), m_value2(0), m_info(aInfo) {}

    bool operator==(const CBrenSubConference& aOther) const {
        return m_info.m_confID == aOther.m_info.m_confID;
    }

    int Encode(CRtMessageBlock& aBlock) const;
    int Decode(CRtMessageBlock& aBlock);
    unsigned int GetLength() const { return 12 + 16 + m_info.GetLength(); }

    CCmUserID m_creator;
    CBrenSID m_id;
    int m_value1;
    int m_value2;
    CConfDetailInfo m_info;
};

#endif
