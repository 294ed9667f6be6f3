#include "Common/BrenSessionCommon/CUpdateSubConference.h"

#include "Common/BrenSessionCommon/CBrenUpdateAction.h"

int CUpdateSubConference::Encode(CRtMessageBlock& aBlock) const {
    CBrenSubConference::Encode(aBlock);
    return CBrenUpdateAction::Write(aBlock, m_action);
}

int CUpdateSubConference::Decode(CRtMessageBlock& aBlock) {
    CBrenSubConference::Decode(aBlock);
    return CBrenUpdateAction::Read(aBlock, m_action);
}
