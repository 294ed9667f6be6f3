#ifndef CUPDATE_CHANNEL_H
#define CUPDATE_CHANNEL_H

#include "Common/BrenSessionCommon/BrenSessionTypes.h"
#include "Common/BrenSessionCommon/CBrenChannel.h"

// An update of a channel, with the node that asked for it (empty when built from a channel).
// Wire: the channel, the requester, the action byte.
class CUpdateChannel {
public:
    CUpdateChannel() : m_action(UPDATE_TYPE_NONE) {}
    CUpdateChannel(const CBrenChannel& aChannel, const CUpdateType& aAction)
        : m_channel(aChannel), m_action(aAction) {}

    int Encode(CRtMessageBlock& aBlock) const;
    int Decode(CRtMessageBlock& aBlock);
    unsigned int GetLength() const { return m_channel.GetLength() + 12 + 1; }

    CBrenChannel m_channel;
    CUpdateType m_action;
    CBrenSID m_requester;
};

#endif
