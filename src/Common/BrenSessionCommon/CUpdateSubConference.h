#ifndef CUPDATE_SUB_CONFERENCE_H
#define CUPDATE_SUB_CONFERENCE_H

#include "Common/BrenSessionCommon/BrenSessionTypes.h"
#include "Common/BrenSessionCommon/CBrenSubConference.h"

// An update of a sub-conference: the sub-conference itself, then the action byte.
class CUpdateSubConference : public CBrenSubConference {
public:
    CUpdateSubConference() : m_action(UPDATE_TYPE_NONE) {}

    int Encode(CRtMessageBlock& aBlock) const;
    int Decode(CRtMessageBlock& aBlock);
    // Counts the action as 4 bytes.
    unsigned int GetLength() const { return CBrenSubConference::GetLength() + 4; }

    CUpdateType m_action;
};

#endif
