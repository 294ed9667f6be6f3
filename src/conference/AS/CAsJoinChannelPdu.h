#ifndef C_AS_JOIN_CHANNEL_PDU_H
#define C_AS_JOIN_CHANNEL_PDU_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "conference/AS/CAsPduBase.h"

// PDU 109: a viewer joins (1) or leaves (0) the sharing channel; sent to the session's node.
class CAsJoinChannelPdu : public CAsPduBase {
public:
    static constexpr unsigned int kLength = 17;

    CAsJoinChannelPdu() = default;
    CAsJoinChannelPdu(unsigned char aJoin, const CBrenSID& aUser)
        : CAsPduBase(AS_PDU_JOIN_CHANNEL), m_join(aJoin), m_user(aUser) {}

    bool Encode(CRtString& aOut) const;
    // The test peers read it; the library only sends it.
    bool Decode(const unsigned char* aData, unsigned int aLength);

    unsigned char GetJoin() const { return m_join; }
    const CBrenSID& GetUser() const { return m_user; }

private:
    unsigned char m_join = 0;
    CBrenSID m_user;
};

#endif
