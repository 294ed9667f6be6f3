/*
 * Declares a fixed-size PDU with read access to the two identifiers and the int it carries.
 */
#ifndef CBREN_AV_CLOSE_VIDEO_H
#define CBREN_AV_CLOSE_VIDEO_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/apppdu/CBrenAVCPduBase.h"

// Type 61: a video channel opened or closed; identifiers travel unchecked.
class CBrenAvCloseVideo : public CBrenAVCPduBase {
public:
    CBrenAvCloseVideo();
    CBrenAvCloseVideo(CBrenSID user, CBrenSID channel, int onOrClose);

    int Encode(CRtMessageBlock& block);
    int Decode(CRtMessageBlock& block);
    // Counts 1 type byte, two identifiers at 16 bytes and one int: 1 + 32 + 4 = 37.
    unsigned GetLength() const { return 37; }

    const CBrenSID& GetUserId() const { return m_UserId; }
    const CBrenSID& GetChannelId() const { return m_ChannelId; }
    // Returns the int exactly as it was given or decoded; this class does not restrict its values.
    int GetOnorClose() const { return m_nOnorClose; }

private:
    CBrenSID m_UserId;
    CBrenSID m_ChannelId;
    int m_nOnorClose;
};

#endif
