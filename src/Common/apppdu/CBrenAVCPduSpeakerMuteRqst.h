/*
 * Holds two ids and an int that Encode sends and Decode refills, with getters for all three.
 */
#ifndef CBREN_AVCPDU_SPEAKER_MUTE_RQST_H
#define CBREN_AVCPDU_SPEAKER_MUTE_RQST_H

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/apppdu/CBrenAVCPduBase.h"

// Type 12: a request to mute or unmute a speaker.
class CBrenAVCPduSpeakerMuteRqst : public CBrenAVCPduBase {
public:
    CBrenAVCPduSpeakerMuteRqst();
    CBrenAVCPduSpeakerMuteRqst(const CBrenSID& src, const CBrenSID& mutedSpeaker, int muted);

    int Encode(CRtMessageBlock& block);
    int Decode(CRtMessageBlock& block);
    // 1 type byte, 16 for each of the two ids and 4 for the int: 1 + 32 + 4 = 37.
    unsigned GetLength() const { return 37; }

    const CBrenSID& GetSrcId() const { return m_SrcId; }
    const CBrenSID& GetMutedSpeakerId() const { return m_MutedSpeakerId; }
    int IsMuted() const { return m_bMuted; }

private:
    CBrenSID m_SrcId;
    CBrenSID m_MutedSpeakerId;
    int m_bMuted;
};

#endif
