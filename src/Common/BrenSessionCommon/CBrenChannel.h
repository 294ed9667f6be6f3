#ifndef CBREN_CHANNEL_H
#define CBREN_CHANNEL_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "util/h/RtMessageBlock.h"
#include "util/h/RtString.h"

// A channel of a session. The value constructor takes the channel id before the owner id,
// although the owner id comes first in memory and on the wire. Encode and Decode always
// report success: the update record around a channel detects short data with its own fields.
class CBrenChannel {
public:
    CBrenChannel() : m_type(0), m_value(0) {}
    CBrenChannel(const CBrenSID& aChannelId, const CBrenSID& aOwnerId, unsigned char aType,
                 const CRtString& aData, unsigned int aValue)
        : m_ownerId(aOwnerId),
          m_channelId(aChannelId),
          m_type(aType),
          m_data(aData),
          m_value(aValue) {}

    // A heap copy that the caller owns.
    CBrenChannel* clone() const { return new CBrenChannel(*this); }

    int Encode(CRtMessageBlock& aBlock) const;
    int Decode(CRtMessageBlock& aBlock);
    // Counts both identifiers as 16 bytes.
    unsigned int GetLength() const { return static_cast<unsigned int>(39 + m_data.length()); }

    CBrenSID m_ownerId;
    CBrenSID m_channelId;
    unsigned char m_type;
    CRtString m_data;
    unsigned int m_value;
};

#endif
