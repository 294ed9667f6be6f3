#include "Common/BrenSessionCommon/CUpdateChannel.h"

#include "Common/BrenSessionCommon/CBrenUpdateAction.h"

int CUpdateChannel::Encode(CRtMessageBlock& aBlock) const {
    m_channel.Encode(aBlock);
    m_requester.Encode(aBlock);
    return CBrenUpdateAction::Write(aBlock, m_action);
}

int CUpdateChannel::Decode(CRtMessageBlock& aBlock) {
    m_channel.Decode(aBlock);
    m_requester.Decode(aBlock);
    return CBrenUpdateAction::Read(aBlock, m_action);
}
