/*
 * Gives an audio session its channels, answers floor requests and stamps relayed audio with the
 * sender's play slot. AddChannels makes the command channel that AnswerFloorRequest later looks
 * for among the session's channels. Forwarded asks SlotOf for the sender's place in a table kept
 * per conference, and returns an empty string when there is none.
 */
#include "support/TestConfServerVoice.h"

#include <algorithm>

#include "Common/BrenSessionCommon/CBrenSvrAudioDataPdu.h"
#include "Common/apppdu/CBrenAVCPduPassOrBackMicro.h"
#include "support/TestConfServerPdu.h"
#include "util/h/RtMessageBlock.h"

namespace {
const unsigned char kAllChannelType = 1;
const unsigned char kVoiceChannelType = 110;
const unsigned int kCommandDataFlag = 1;
const unsigned char kFloorPdu = 18;
// The fixed RTP header takes 12 bytes, so the word in bytes 12 and 13 ends here. A shorter packet
// has no place for a slot.
const size_t kWordEnd = 14;
}  // namespace

void TestConfServerVoice::AddChannels(TestConfSession& aSession, const CBrenSID& aCreator) {
    CBrenChannel all(CBrenSID(), aCreator, kAllChannelType, "def_channel_all", 0);
    m_context.state.AddChannel(aSession, all);
    CBrenChannel command(CBrenSID(), aCreator, kCommandChannelType, "def_channel_command", 0);
    m_context.state.AddChannel(aSession, command);
    // The voice itself travels on the speaker destination, which members subscribe to.
    aSession.channels.push_back(
        CBrenChannel(voip_Speaker_Channel_id, aCreator, kVoiceChannelType, "def_channel_voip", 0));
}

// Returns false for data the caller should treat as ordinary session data. Anything else on the
// command channel is consumed here, even when it turns out not to be a floor request and is merely
// counted.
bool TestConfServerVoice::AnswerFloorRequest(TestConfParticipant& aParticipant,
                                             const TestConfSession& aSession,
                                             const CRtString& aBytes) {
    if (aSession.key.m_wType != kSessionType) return false;
    CBrenSID source, destination;
    unsigned int flag = 0;
    CRtString payload;
    if (!TestConfServerPdu::ParseApplicationData(aBytes, source, destination, flag, payload) ||
        flag != kCommandDataFlag)
        return false;
    bool toCommandChannel = false;
    for (const CBrenChannel& channel : aSession.channels)
        toCommandChannel |=
            channel.m_type == kCommandChannelType && channel.m_channelId == destination;
    if (!toCommandChannel) return false;
    CRtMessageBlock block(static_cast<unsigned>(payload.size()), payload.data(), 0,
                          static_cast<unsigned>(payload.size()));
    CBrenAVCPduBase* pdu = nullptr;
    // The order of the tests matters: the type is read only after decoding succeeded and gave an
    // object.
    const bool isFloor =
        CBrenAVCPduBase::DecodePDU(block, pdu) == RT_OK && pdu && pdu->GetType() == kFloorPdu;
    if (!isFloor) {
        if (pdu) pdu->ReleaseReference();
        m_context.Bad(aParticipant.node.GetBuffer(), TestConfServerLog::UNKNOWN_TYPE, 209,
                      "not a floor request on the audio command channel");
        return true;
    }
    // The type check above is what justifies the cast. The flag has to be read before the
    // reference is released.
    const int pass = static_cast<CBrenAVCPduPassOrBackMicro*>(pdu)->IsPassMicro() ? 1 : 0;
    pdu->ReleaseReference();
    CBrenAVCPduPassOrBackMicro answer(m_context.state.ServerID(), source, pass);
    CRtMessageBlock encoded(answer.GetLength());
    answer.Encode(encoded);
    m_context.SendTo(aParticipant, TestConfServerPdu::BuildSessionData(m_context.state.ServerID(),
                                                                       source, kCommandDataFlag,
                                                                       encoded.FlattenChained()));
    return true;
}

unsigned TestConfServerVoice::SlotOf(const TestConfParticipant& aSender) {
    const TestConfConference* conference = m_context.state.Conference(aSender.confID);
    // A conference seen for the first time gets three zeros, so all its slots start free.
    std::array<unsigned int, 3>& slots = m_slots[aSender.confID];
    const unsigned int node = aSender.node.GetBuffer();
    for (unsigned slot = 0; slot < 3; ++slot) {
        // A slot whose sender has left the conference is free again.
        if (slots[slot] != 0 && conference &&
            std::find(conference->participants.begin(), conference->participants.end(),
                      slots[slot]) == conference->participants.end())
            slots[slot] = 0;
    }
    // The sender's own slot is looked for before a free one. Otherwise a sender on slot 2 would
    // move to slot 1 as soon as that was vacated.
    for (unsigned slot = 0; slot < 3; ++slot)
        if (slots[slot] == node) return slot + 1;
    for (unsigned slot = 0; slot < 3; ++slot) {
        if (slots[slot] == 0) {
            slots[slot] = node;
            return slot + 1;
        }
    }
    return 0;
}

CRtString TestConfServerVoice::Forwarded(const TestConfParticipant& aSender,
                                         const CBrenSID& aSource, const CRtString& aAudio) {
    const unsigned char first = aAudio.empty() ? 0 : static_cast<unsigned char>(aAudio[0]);
    // The top two bits are the RTP version, which must be 2, and 0x10 is the extension bit. A
    // first byte of 0x90 passes both tests.
    const bool withWord = aAudio.size() >= kWordEnd && (first & 0xC0) == 0x80 && (first & 0x10);
    if (!withWord) return TestConfServerPdu::Encode(CBrenSvrAudioDataPdu(aSource, aAudio));
    const unsigned slot = SlotOf(aSender);
    if (slot == 0) return CRtString();
    CRtString audio = aAudio;
    // The low four bits belong to the word and are kept. A byte of 0x01 from the sender on slot 3
    // becomes 0x31.
    audio[12] = static_cast<char>((slot << 4) | (static_cast<unsigned char>(audio[12]) & 0x0F));
    return TestConfServerPdu::Encode(CBrenSvrAudioDataPdu(aSource, audio));
}
