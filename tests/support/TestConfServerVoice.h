#ifndef TEST_CONF_SERVER_VOICE_H
#define TEST_CONF_SERVER_VOICE_H

#include <array>
#include <map>

#include "Common/BrenSessionCommon/CBrenSID.h"
#include "support/TestConfServerContext.h"
#include "util/h/RtString.h"

// What the test conference server does with the audio session (type 16): it gives the
// session its all-channel, its command channel and the speaker destination as its voice channel,
// answers each floor request (audio PDU 18 on the command channel) with the flag asked for, pass
// for 1 and back for 0, and forwards a participant's audio to the others with the sender's play
// slot (1 to 3) in the top four bits of bytes 12-13. A sender keeps its slot while it is in the
// conference; a fourth sender's audio is dropped until a slot is free.
//
// Not locked: used under the server's lock.
class TestConfServerVoice {
public:
    enum { kSessionType = 16, kCommandChannelType = 4 };

    explicit TestConfServerVoice(TestConfServerContext& aContext) : m_context(aContext) {}

    // The channels a new audio session starts with.
    void AddChannels(TestConfSession& aSession, const CBrenSID& aCreator);
    // True when the session data was a floor request on an audio command channel, answered.
    bool AnswerFloorRequest(TestConfParticipant& aParticipant, const TestConfSession& aSession,
                            const CRtString& aBytes);
    // The compact audio PDU as the others receive it; empty to drop it. Bytes that are not an
    // RTP packet with the extension word pass unchanged.
    CRtString Forwarded(const TestConfParticipant& aSender, const CBrenSID& aSource,
                        const CRtString& aAudio);

private:
    // The sender's slot 1 to 3, or 0 when all three are taken by others still present.
    unsigned SlotOf(const TestConfParticipant& aSender);

    TestConfServerContext& m_context;
    // Per conference, the packed node on each slot (0: free).
    std::map<CRtString, std::array<unsigned int, 3>> m_slots;
};

#endif
