/*
 * Serves the session-level requests of the test conference server: sessions and their members,
 * channels, data relay, telephone invitations and audio. ServeCommand and ServeData pick a handler
 * by PDU type, and the handlers change the shared state and send their answers through m_context.
 * A session is created first and then enrolled in; requests sent from within a session are matched
 * to it by their source identifier. Membership is recorded both in the session and in the
 * participant, and the two must change together. Audio is relayed only after Bind has tied the
 * data connection to a participant.
 */
#include "support/TestConfServerSessions.h"

#include <cstring>

#include "Common/BrenSessionCommon/CAppDataBetweenClientAndTCS.h"
#include "Common/BrenSessionCommon/CBrenSvrAudioCombineData.h"
#include "Common/BrenSessionCommon/CBrenSvrAudioDataPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrPduUserBeginRecordRspn.h"
#include "Common/BrenSessionCommon/CBrenSvrPduUserEndRecordRspn.h"
#include "Common/BrenSessionCommon/CBrenSvrQueryUserIdRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionClosedIndicatePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionClosedRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionCreateIndicatePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionCreateRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfResourceIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessChannelIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessChannelPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessResourceIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSessResourcePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUserBindDataChannelRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUserDetachRqstPdu.h"
#include "Common/BrenSessionCommon/CCancelInviteTelUserPdu.h"
#include "Common/BrenSessionCommon/CInviteTelUserRequestPdu.h"
#include "Common/BrenSessionCommon/CInviteTelUserResponsePdu.h"
#include "Common/BrenSessionCommon/CTelUserUpdateIndication.h"
#include "support/TestConfServerDocs.h"
#include "support/TestConfServerFiles.h"
#include "support/TestConfServerPdu.h"
#include "support/TestConfServerSharing.h"
#include "util/h/RtMessageBlock.h"

namespace {
const unsigned short kChatSessionType = 4;
// Create adds one channel per name to a new chat session.
const char* const kChatChannels[] = {"def_channel_alluser", "def_channel_all"};
const unsigned char kChatChannelType = 1;
// The resource that names the telephone server to a conference.
const RESOURCE_TYPE kTelephoneServerResource = static_cast<RESOURCE_TYPE>(32);
// An invitation the telephone server took.
const unsigned short kInviteStateAccepted = 1;

// The session id is the low byte of the packed identifier: 0x00010204 gives 4. ToDestinationMember
// takes 0 as naming no session.
unsigned short SessionIDOf(const CBrenSID& aSessionUser) {
    return static_cast<unsigned short>(aSessionUser.GetBuffer() & 0xFF);
}

CRtString Telephones(const CBrenSID& aServer, const CBrenSID& aNode, OpType aType,
                     const std::list<CPhoneInfo>& aPhones) {
    return TestConfServerPdu::Encode(CTelUserUpdateIndication(aServer, aNode, aType, aPhones));
}
}  // namespace

// True means the type belongs here, even when its handler logged the request and gave no answer;
// false leaves the type to the caller. aRefusal is 0 for normal service and otherwise the result
// to answer with. Creating, enrolling, recording and inviting use it; the other handlers are not
// given it.
bool TestConfServerSessions::ServeCommand(TestConfParticipant& aParticipant, unsigned short aType,
                                          CBrenSvrPduBase& aPdu, const CRtString& aBytes,
                                          int aRefusal) {
    switch (aType) {
        case 120:
            Create(aParticipant, aPdu, aRefusal);
            return true;
        case 122:
            Close(aParticipant, aPdu);
            return true;
        case 201:
            Enroll(aParticipant, aBytes, aRefusal);
            return true;
        case 205:
            Detach(aParticipant, aPdu);
            return true;
        case 206:
            UpdateResources(aParticipant, aPdu);
            return true;
        case 213:
            UpdateChannels(aParticipant, aPdu);
            return true;
        case 207: {
            // The bytes go on unchanged, so the members see the sender's own source and
            // destination. A sender outside the session has been logged by SessionOfSource
            // already.
            TestConfSession* session = SessionOfSource(aParticipant, aPdu);
            if (session) ToMembers(*session, aBytes, aParticipant.node.GetBuffer());
            return true;
        }
        case 208:
        case 209:
            SessionData(aParticipant, aPdu, aBytes);
            return true;
        case 210:
            QueryUserID(aParticipant, aPdu);
            return true;
        // Recording keeps no state here: the refusal code itself is the result, so an unscripted
        // request is answered with 0.
        case 215:
            m_context.SendTo(aParticipant,
                             TestConfServerPdu::Encode(CBrenSvrPduUserBeginRecordRspn(aRefusal)));
            return true;
        case 217:
            m_context.SendTo(aParticipant,
                             TestConfServerPdu::Encode(CBrenSvrPduUserEndRecordRspn(aRefusal)));
            return true;
        case 509:
            InvitePhones(aParticipant, aPdu, aRefusal);
            return true;
        case 511:
            CancelPhone(aParticipant, aPdu);
            return true;
        case 514:
            EchoTelephoneData(aParticipant, aPdu);
            return true;
        default:
            return false;
    }
}

// Answers the requester first, then announces the new session to the enrolled participants of the
// conference. A failed creation is answered but not announced.
void TestConfServerSessions::Create(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu,
                                    int aRefusal) {
    const CBrenSvrSessionCreateRqstPdu& pdu = static_cast<CBrenSvrSessionCreateRqstPdu&>(aPdu);
    const CBrenSID& server = m_context.state.ServerID();
    TestConfConference* conference = m_context.state.ConferenceOf(aParticipant);
    // A scripted refusal skips CreateSession, so it leaves no session behind. A participant
    // without a conference also ends up with null and takes the failure path below.
    TestConfSession* session =
        aRefusal == 0 && conference
            ? m_context.state.CreateSession(*conference, pdu.GetSessionKey().m_wType,
                                            aParticipant.node, pdu.GetText())
            : nullptr;
    if (!session) {
        // A scripted refusal is what the test asked for, so just the unscripted failure goes to
        // the log.
        if (aRefusal == 0)
            m_context.Bad(aParticipant.node.GetBuffer(), TestConfServerLog::OVER_BOUND, 120,
                          "no session id left");
        // The request's key is sent back because there is no session to take one from. The result
        // is the scripted code if there is one, else kResultFull.
        m_context.SendTo(aParticipant,
                         TestConfServerPdu::BuildSessionCreateResponse(
                             server, aParticipant.node, pdu.GetSessionKey(),
                             aRefusal ? aRefusal : TestConfServerContext::kResultFull));
        return;
    }
    // The default channels are put into the session here, by session type; Enroll sends the kept
    // list to those who join later.
    if (session->key.m_wType == TestConfServerSharing::kSessionType)
        TestConfServerSharing::AddChannels(m_context.state, *session, aParticipant.node);
    if (session->key.m_wType == kChatSessionType) {
        for (const char* name : kChatChannels) {
            CBrenChannel channel(CBrenSID(), aParticipant.node, kChatChannelType, name, 0);
            m_context.state.AddChannel(*session, channel);
        }
    }
    TestConfServerDocs::AddDefaultChannels(m_context.state, *session, aParticipant.node);
    TestConfServerFiles::AddDefaultChannels(m_context.state, *session, aParticipant.node);
    if (session->key.m_wType == TestConfServerVoice::kSessionType)
        m_audio.AddChannels(*session, aParticipant.node);
    // Sends the session's key and not the request's, because later requests are looked up by its
    // id and must then match the whole key.
    m_context.SendTo(aParticipant, TestConfServerPdu::BuildSessionCreateResponse(
                                       server, aParticipant.node, session->key, 0));
    const CBrenSID zero;
    // The loop does not skip the creator, who gets this indication after the response when
    // enrolled.
    for (TestConfParticipant* other : m_context.state.Enrolled(aParticipant.confID))
        m_context.SendTo(*other,
                         TestConfServerPdu::Encode(CBrenSvrSessionCreateIndicatePdu(
                             server, other->node, m_context.state.TopServerID(), session->creator,
                             session->key, session->text, zero, zero, zero)));
}

// Ends a session for the whole conference. The request has no response of its own; the closed
// indication tells the enrolled participants, whether or not they were in the session.
void TestConfServerSessions::Close(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu) {
    const CSessionKey key = static_cast<CBrenSvrSessionClosedRqstPdu&>(aPdu).GetSessionKey();
    TestConfConference* conference = m_context.state.ConferenceOf(aParticipant);
    TestConfSession* session =
        conference ? m_context.state.Session(*conference, key.m_wID) : nullptr;
    // Finding the id is not enough: the whole key must match, so a key that merely shares its id
    // with a session closes nothing.
    if (!session || !(session->key == key)) {
        m_context.Bad(aParticipant.node.GetBuffer(), TestConfServerLog::NO_SUCH, 122,
                      "close of no session");
        return;
    }
    // The members' own records go first, because the list of them is lost with the session. A
    // member whose participant is no longer known is skipped.
    for (unsigned int member : session->members) {
        TestConfParticipant* participant = m_context.state.Participant(member);
        if (participant) participant->sessions.erase(key.m_wID);
    }
    // The session pointer must not be used after this erase, which is why the indication below is
    // built from key.
    conference->sessions.erase(key.m_wID);
    for (TestConfParticipant* other : m_context.state.Enrolled(aParticipant.confID))
        m_context.SendTo(*other, TestConfServerPdu::Encode(CBrenSvrSessionClosedIndicatePdu(
                                     m_context.state.ServerID(), other->node, key, 0)));
}

// Makes the participant a member and brings it up to date: the response first, then the channels
// the session holds, then what TestConfServerDocs replays.
void TestConfServerSessions::Enroll(TestConfParticipant& aParticipant, const CRtString& aBytes,
                                    int aRefusal) {
    CSessionKey key;
    CSessRosterInfo entry;
    TestConfServerPdu::ParseSessionEnrollRequest(aBytes, key, entry);
    TestConfConference* conference = m_context.state.ConferenceOf(aParticipant);
    TestConfSession* session =
        conference ? m_context.state.Session(*conference, key.m_wID) : nullptr;
    // This check comes before the scripted refusal, so a request for a session that does not exist
    // is logged and gets no answer, even when a refusal is set.
    if (!session || !(session->key == key)) {
        m_context.Bad(aParticipant.node.GetBuffer(), TestConfServerLog::NO_SUCH, 201,
                      "enrolment in no session");
        return;
    }
    const CBrenSID& server = m_context.state.ServerID();
    // The participant's identifier within this session, made from its node and the session id. The
    // refusal carries it too.
    const CBrenSID user = TestConfServerState::SessionUserID(aParticipant.node, key.m_wID);
    if (aRefusal != 0) {
        m_context.SendTo(aParticipant, TestConfServerPdu::BuildSessionEnrollResponse(
                                           server, aParticipant.node, key, user, aRefusal));
        return;
    }
    // ToMembers delivers by the session's record, SessionOfSource checks the participant's; with
    // one of them missing, the participant could receive but not send, or the reverse.
    session->members.insert(aParticipant.node.GetBuffer());
    aParticipant.sessions.insert(key.m_wID);
    // Goes out before the channel list, whose destination is the identifier that this response
    // hands to the client.
    m_context.SendTo(aParticipant, TestConfServerPdu::BuildSessionEnrollResponse(
                                       server, aParticipant.node, key, user, 0));
    // Without channels there is no list to send, and the replay at the end is not reached either.
    if (session->channels.empty()) return;
    std::vector<CUpdateChannel> channels;
    // Each kept channel is sent as an add, since the newcomer starts with none of them.
    for (const CBrenChannel& channel : session->channels)
        channels.push_back(CUpdateChannel(channel, UPDATE_TYPE_ADD));
    m_context.SendTo(aParticipant, TestConfServerPdu::Encode(CBrenSvrUpdateSessChannelIndicationPdu(
                                       server, user, static_cast<unsigned short>(channels.size()),
                                       channels.data())));
    TestConfServerDocs::Replay(m_context, aParticipant, *session, user);
}

// Finds the session a request was sent from by the low byte of its source. On failure it logs the
// request and returns null, so callers simply return and the sender gets no answer.
TestConfSession* TestConfServerSessions::SessionOfSource(TestConfParticipant& aParticipant,
                                                         CBrenSvrPduBase& aPdu) {
    const unsigned short id = SessionIDOf(aPdu.GetsrcID());
    TestConfConference* conference = m_context.state.ConferenceOf(aParticipant);
    // The participant's own list is asked first, so a session that exists but was not joined by
    // this participant counts as not found.
    TestConfSession* session = conference && aParticipant.sessions.count(id)
                                   ? m_context.state.Session(*conference, id)
                                   : nullptr;
    if (!session)
        m_context.Bad(aParticipant.node.GetBuffer(), TestConfServerLog::NO_SUCH, aPdu.GetType(),
                      "not from a session member");
    return session;
}

// Sends the same bytes to the members, so the destination inside is not rewritten for the
// receiver. aExcept is a packed node, not a session identifier; the sender passes its own so as
// not to hear itself.
void TestConfServerSessions::ToMembers(const TestConfSession& aSession, const CRtString& aBytes,
                                       unsigned int aExcept) {
    for (unsigned int member : aSession.members) {
        TestConfParticipant* participant = m_context.state.Participant(member);
        if (participant && member != aExcept) m_context.SendTo(*participant, aBytes);
    }
}

// Undoes both records made by Enroll. Nothing is sent to anyone, and the session stays even when
// its last member has left.
void TestConfServerSessions::Detach(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu) {
    TestConfSession* session = SessionOfSource(aParticipant, aPdu);
    if (!session) return;
    session->members.erase(aParticipant.node.GetBuffer());
    aParticipant.sessions.erase(session->key.m_wID);
}

// Relays resource changes without storing them here. The sender is not skipped, so it gets its own
// change back as an indication.
void TestConfServerSessions::UpdateResources(TestConfParticipant& aParticipant,
                                             CBrenSvrPduBase& aPdu) {
    const CBrenSvrUpdateSessResourcePdu& pdu = static_cast<CBrenSvrUpdateSessResourcePdu&>(aPdu);
    TestConfSession* session = SessionOfSource(aParticipant, aPdu);
    if (!session) return;
    for (unsigned int member : session->members) {
        TestConfParticipant* participant = m_context.state.Participant(member);
        if (!participant) continue;
        // Encoded anew for each member, because the destination is that member's own identifier in
        // the session.
        m_context.SendTo(
            *participant,
            TestConfServerPdu::Encode(CBrenSvrUpdateSessResourceIndicationPdu(
                m_context.state.ServerID(),
                TestConfServerState::SessionUserID(participant->node, session->key.m_wID),
                pdu.GetNumResource(), pdu.GetUpdateResources())));
    }
}

// Applies each change to the kept channels and collects the accepted ones, which then go to the
// members, the sender included. A change that fails is logged and left out while the rest go on:
// an add, a delete of an unknown channel and a modify yield two updates.
void TestConfServerSessions::UpdateChannels(TestConfParticipant& aParticipant,
                                            CBrenSvrPduBase& aPdu) {
    const CBrenSvrUpdateSessChannelPdu& pdu = static_cast<CBrenSvrUpdateSessChannelPdu&>(aPdu);
    TestConfSession* session = SessionOfSource(aParticipant, aPdu);
    if (!session) return;
    std::vector<CUpdateChannel> updates;
    for (unsigned short i = 0; i < pdu.GetNumChannel(); ++i) {
        // This copy, not the request's record, is given to AddChannel and passed on to the
        // members.
        CUpdateChannel update = pdu.GetUpdateChannels()[i];
        if (update.m_action == UPDATE_TYPE_ADD) {
            if (!m_context.state.AddChannel(*session, update.m_channel)) {
                m_context.Bad(aParticipant.node.GetBuffer(), TestConfServerLog::OVER_BOUND, 213,
                              "too many channels");
                continue;
            }
        } else if (update.m_action == UPDATE_TYPE_DELETE) {
            std::vector<CBrenChannel>& kept = session->channels;
            // Stops at the first channel with the same id; reaching the end means there is nothing
            // to delete.
            auto it = kept.begin();
            while (it != kept.end() && it->m_channelId != update.m_channel.m_channelId) ++it;
            if (it == kept.end()) {
                m_context.Bad(aParticipant.node.GetBuffer(), TestConfServerLog::NO_SUCH, 213,
                              "delete of no channel");
                continue;
            }
            kept.erase(it);
        } else if (update.m_action == UPDATE_TYPE_MODIFY) {
            // A late joiner is sent the kept records: they must hold what their owners changed
            // since (a closed camera, the live mark). Only the owner's change is kept.
            for (CBrenChannel& kept : session->channels)
                if (kept.m_channelId == update.m_channel.m_channelId &&
                    kept.m_ownerId.GetNodeId() == aParticipant.node.GetNodeId())
                    kept = update.m_channel;
        }
        // A modify gets here even when no kept channel was changed, so a change by someone other
        // than the owner is passed on but not stored.
        updates.push_back(update);
    }
    // Read before TakeSubscriptions, which can take entries out of the list. Afterwards an empty
    // list has two meanings: if it was empty before, the members still get an indication with 0
    // channels; if its entries were all taken, nothing is left to send.
    const bool anyUpdate = !updates.empty();
    m_context.video.TakeSubscriptions(
        m_context, *session,
        TestConfServerState::SessionUserID(aParticipant.node, session->key.m_wID), updates);
    if (anyUpdate && updates.empty()) return;  // only subscriptions, delivered to their owners
    for (unsigned int member : session->members) {
        TestConfParticipant* participant = m_context.state.Participant(member);
        if (!participant) continue;
        m_context.SendTo(
            *participant,
            TestConfServerPdu::Encode(CBrenSvrUpdateSessChannelIndicationPdu(
                m_context.state.ServerID(),
                TestConfServerState::SessionUserID(participant->node, session->key.m_wID),
                static_cast<unsigned short>(updates.size()), updates.data())));
    }
}

// Delivers to the one member named by the destination, which holds both the participant's node
// and, in its low byte, the session id.
void TestConfServerSessions::ToDestinationMember(TestConfParticipant& aParticipant,
                                                 CBrenSvrPduBase& aPdu, const CRtString& aBytes) {
    const CBrenSID& destination = aPdu.GetdstID();
    TestConfParticipant* named = m_context.state.Participant(destination.GetNodeId());
    const unsigned short id = SessionIDOf(destination);
    // The named participant must be known, be in the sender's conference and be enrolled in the
    // session that the destination gives; an id of 0 is turned down before the lookup.
    if (!named || named->confID != aParticipant.confID || id == 0 || !named->sessions.count(id)) {
        m_context.Bad(aParticipant.node.GetBuffer(), TestConfServerLog::NO_SUCH, aPdu.GetType(),
                      "for no session member");
        return;
    }
    m_context.SendTo(*named, aBytes);
}

// Offers the data to its possible takers in turn, and the first that accepts ends the search:
// sharing, then a session that owns the destination as a channel, then a single member. The
// channel lookup has to come before the member lookup, which logs a destination it cannot place.
void TestConfServerSessions::SessionData(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu,
                                         const CRtString& aBytes) {
    if (TestConfServerSharing::Serve(m_context, aParticipant, aPdu)) return;
    TestConfConference* conference = m_context.state.ConferenceOf(aParticipant);
    TestConfSession* channelOwner =
        conference ? m_context.state.SessionOwningChannel(*conference, aPdu.GetdstID()) : nullptr;
    if (channelOwner) {
        // Done ahead of the routing, so the data is offered for recording even when one of the
        // next two calls takes it.
        TestConfServerDocs::Record(*channelOwner, aPdu);
        // This call and the next return true once they have dealt with the data; what neither
        // takes goes to the whole session except the sender.
        if (m_audio.AnswerFloorRequest(aParticipant, *channelOwner, aBytes)) return;
        if (m_context.video.ToSubscribers(m_context, *channelOwner, aPdu.GetdstID(), aBytes)) return;
        ToMembers(*channelOwner, aBytes, aParticipant.node.GetBuffer());
        return;
    }
    ToDestinationMember(aParticipant, aPdu, aBytes);
}

// Tells a session member which identifier another participant has in the same session. The named
// one need not have enrolled in it, because the identifier follows from its node and the session
// id; being in the same conference is enough.
void TestConfServerSessions::QueryUserID(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu) {
    TestConfSession* session = SessionOfSource(aParticipant, aPdu);
    if (!session) return;
    const CBrenSID queried = static_cast<CBrenSvrQueryUserIdRqstPdu&>(aPdu).GetQueryNodeID();
    TestConfParticipant* named = m_context.state.Participant(queried.GetNodeId());
    if (!named || named->confID != aParticipant.confID) {
        m_context.Bad(aParticipant.node.GetBuffer(), TestConfServerLog::NO_SUCH, 210,
                      "query of no participant");
        return;
    }
    // Addressed to the identifier the request came from, which is the asker's identifier in the
    // session and not its bare node.
    m_context.SendTo(aParticipant,
                     TestConfServerPdu::Encode(CBrenSvrQueryUserIdRspnPdu(
                         m_context.state.ServerID(), aPdu.GetsrcID(),
                         TestConfServerState::SessionUserID(named->node, session->key.m_wID))));
}

void TestConfServerSessions::InvitePhones(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu,
                                          int aRefusal) {
    const CInviteTelUserRequestPdu& pdu = static_cast<CInviteTelUserRequestPdu&>(aPdu);
    const CBrenSID& server = m_context.state.ServerID();
    TestConfConference* conference = m_context.state.ConferenceOf(aParticipant);
    if (!conference) return;
    // A refusal is one response however many phones were named. It carries the first of them, or a
    // blank record when the list is empty, and nothing is kept or announced.
    if (aRefusal != 0) {
        const CPhoneInfo first =
            pdu.GetPhoneNos().empty() ? CPhoneInfo() : pdu.GetPhoneNos().front();
        m_context.SendTo(aParticipant, TestConfServerPdu::Encode(CInviteTelUserResponsePdu(
                                           server, aParticipant.node, aRefusal, 0, first)));
        return;
    }
    std::list<CPhoneInfo>& kept = conference->phones;
    // The requester gets one response per phone, all of them before the common indication that
    // carries the whole list.
    for (const CPhoneInfo& phone : pdu.GetPhoneNos()) {
        m_context.SendTo(aParticipant,
                         TestConfServerPdu::Encode(CInviteTelUserResponsePdu(
                             server, aParticipant.node, 0, kInviteStateAccepted, phone)));
        // Removing the number first keeps it from being listed twice. With A and B kept, inviting
        // A again gives B, A; any other operation on A leaves B alone.
        kept.remove_if(
            [&](const CPhoneInfo& aKept) { return aKept.m_phoneNumber == phone.m_phoneNumber; });
        // The bound is tested after the removal, so a phone already kept can be invited again when
        // the list is full. A new phone past the bound is not kept, though it is still answered
        // and announced.
        if (pdu.GetInviteType() == OP_TYPE_INVITE && kept.size() < TestConfServerState::kMaxPhones)
            kept.push_back(phone);
    }
    for (TestConfParticipant* other : m_context.state.Enrolled(aParticipant.confID))
        m_context.SendTo(*other,
                         Telephones(server, other->node, pdu.GetInviteType(), pdu.GetPhoneNos()));
}

// Drops the phone from the conference and announces it as ejected to the enrolled participants;
// the requester gets no separate response.
void TestConfServerSessions::CancelPhone(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu) {
    const CRtString& number = static_cast<CCancelInviteTelUserPdu&>(aPdu).GetPhoneNo();
    TestConfConference* conference = m_context.state.ConferenceOf(aParticipant);
    if (!conference) return;
    // Starts with the number alone, so cancelling a number that is not kept still produces an
    // indication.
    CPhoneInfo phone;
    phone.m_phoneNumber = number;
    // The full record has to be copied out before the removal below, so that the indication can
    // carry its other fields.
    for (const CPhoneInfo& kept : conference->phones)
        if (kept.m_phoneNumber == number) phone = kept;
    conference->phones.remove_if(
        [&](const CPhoneInfo& aKept) { return aKept.m_phoneNumber == number; });
    for (TestConfParticipant* other : m_context.state.Enrolled(aParticipant.confID))
        m_context.SendTo(
            *other, Telephones(m_context.state.ServerID(), other->node, OP_TYPE_EJECT, {phone}));
}

// Sends the client's data back to it with the telephone server as the source, as if that server
// had replied.
void TestConfServerSessions::EchoTelephoneData(TestConfParticipant& aParticipant,
                                               CBrenSvrPduBase& aPdu) {
    CRtMessageBlock* data = static_cast<CAppDataBetweenClientAndTCS&>(aPdu).GetData();
    // Takes the place of a missing payload, so the reply is built from a block in either case.
    CRtMessageBlock empty(0);
    m_context.SendTo(aParticipant, TestConfServerPdu::Encode(CAppDataBetweenClientAndTCS(
                                       m_context.state.TelephoneServerID(), aParticipant.node,
                                       data ? data : &empty)));
}

// Stores the telephone server's identifier as a conference resource and announces it to those
// enrolled at this moment. Calling it again replaces the entry.
void TestConfServerSessions::PublishTelephoneServer(const CRtString& aConfID) {
    TestConfConference* conference = m_context.state.Conference(aConfID);
    if (!conference) return;
    CBrenResource resource;
    resource.m_type = kTelephoneServerResource;
    // The identifier's byte form: the packed value, then the virtual address, little-endian.
    const CBrenSID& id = m_context.state.TelephoneServerID();
    const unsigned int packed = id.GetBuffer();
    const unsigned long long virtualIP = static_cast<unsigned long long>(id.GetVirtualIP());
    // The lowest byte goes first: a packed value of 0x01020304 fills m_value[0] to [3] with 04 03
    // 02 01. The virtual address takes the next eight bytes, [4] to [11].
    for (int i = 0; i < 4; ++i) resource.m_value[i] = static_cast<unsigned char>(packed >> (8 * i));
    for (int i = 0; i < 8; ++i)
        resource.m_value[4 + i] = static_cast<unsigned char>(virtualIP >> (8 * i));
    std::vector<CBrenResource>& kept = conference->resources;
    // The loop has to stop after the erase, which invalidates the iterator. Removing the earlier
    // entry before adding the new one keeps repeated calls from piling up.
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->m_type == kTelephoneServerResource) {
            kept.erase(it);
            break;
        }
    }
    kept.push_back(resource);
    const CUpdateResource update(UPDATE_TYPE_ADD, resource);
    for (TestConfParticipant* other : m_context.state.Enrolled(aConfID))
        m_context.SendTo(*other, TestConfServerPdu::Encode(CBrenSvrUpdateConfResourceIndicationPdu(
                                     m_context.state.ServerID(), other->node, 1, &update)));
}

// A data connection takes the bind and compact audio; another type is logged and gets no answer.
void TestConfServerSessions::ServeData(int aLink, TestConfLink& aLinkState, unsigned short aType,
                                       CBrenSvrPduBase& aPdu, const CRtString& aBytes,
                                       int aRefusal) {
    if (aType == 203)
        Bind(aLink, aLinkState, aPdu, aRefusal);
    else if (aType == CBrenSvrAudioDataPdu::PDU_TYPE)
        Audio(aLink, aLinkState, aPdu, aBytes);
    else
        m_context.Bad(aLinkState.node, TestConfServerLog::UNKNOWN_TYPE, aType,
                      "not served on a data connection");
}

// Ties a data connection to a participant in both directions: the participant's dataLink names the
// link, and the link's node names the participant. Audio requires the two to agree. Success and
// failure are both answered.
void TestConfServerSessions::Bind(int aLink, TestConfLink& aLinkState, CBrenSvrPduBase& aPdu,
                                  int aRefusal) {
    const CRtString& confID = static_cast<CBrenSvrUserBindDataChannelRqstPdu&>(aPdu).GetConfID();
    TestConfParticipant* participant = m_context.state.Participant(aPdu.GetsrcID());
    int result = aRefusal;
    // A node of 0 means the link is not bound yet. The same participant may bind the same link
    // again.
    if (result == 0 && aLinkState.node != 0 && aLinkState.node != aPdu.GetsrcID().GetBuffer()) {
        // A bound connection carries one participant's data for good.
        m_context.Bad(aLinkState.node, TestConfServerLog::BAD_SOURCE, 203,
                      "bind of a connection bound to another participant");
        result = TestConfServerContext::kResultNotEnrolled;
    } else if (result == 0 &&
               (!participant || participant->stage != TestConfParticipant::ENROLLED ||
                participant->confID != confID || aPdu.GetsrcID() != participant->node)) {
        m_context.Bad(aLinkState.node, TestConfServerLog::NO_SUCH, 203,
                      "bind for no enrolled participant of that conference");
        result = TestConfServerContext::kResultNotEnrolled;
    }
    // A result of 0 means the checks above have passed, so participant is not null here. Binding a
    // second connection moves dataLink to it, after which audio on the earlier one is turned down.
    if (result == 0) {
        participant->dataLink = aLink;
        aLinkState.node = participant->node.GetBuffer();
    }
    // Sent on the link itself, since a failed bind may have no participant to send to.
    m_context.SendOnLink(aLink, TestConfServerPdu::BuildBindDataChannelResponse(
                                    m_context.state.ServerID(), aPdu.GetsrcID(), result));
}

// Relays one voice packet to the other participants of the conference that have a data connection.
// The speaker is taken from the link's binding, not from the source in the PDU.
void TestConfServerSessions::Audio(int aLink, TestConfLink& aLinkState, CBrenSvrPduBase& aPdu,
                                   const CRtString&) {
    TestConfParticipant* participant = m_context.state.Participant(aLinkState.node);
    // Catches a link that was not bound and also one whose participant has since bound another.
    if (!participant || participant->dataLink != aLink) {
        m_context.Bad(aLinkState.node, TestConfServerLog::OUT_OF_ORDER, aPdu.GetType(),
                      "audio before the bind");
        return;
    }
    // The audio session addresses its voice to the speaker destination; the others get it from
    // the sender.
    if (aPdu.GetsrcID() != voip_Speaker_Channel_id &&
        !TestConfServerState::IsOwnSource(*participant, aPdu.GetsrcID())) {
        m_context.Bad(aLinkState.node, TestConfServerLog::BAD_SOURCE, aPdu.GetType(),
                      "foreign audio source");
        return;
    }
    CRtString forwarded;
    // Mixed mode wraps this single packet as a combination of one channel, so listeners get the
    // mixed form although no voices are added together.
    if (m_context.script.mixAudio) {
        const CRtString& audio = static_cast<CBrenSvrAudioDataPdu&>(aPdu).GetAudioData();
        CRtMessageBlock packet(static_cast<unsigned>(audio.size()), audio.data(), 0,
                               static_cast<unsigned>(audio.size()));
        MIX_SELECTED_CHANNEL channel;
        // The channel merely points at packet, a local, so the encoding has to happen inside this
        // block.
        channel.m_pPacket = &packet;
        forwarded = TestConfServerPdu::Encode(
            CBrenSvrAudioCombineData(aPdu.GetsrcID(), voip_Speaker_Channel_id, &channel, 1));
    } else {
        forwarded = m_audio.Forwarded(*participant, aPdu.GetsrcID(),
                                      static_cast<CBrenSvrAudioDataPdu&>(aPdu).GetAudioData());
        // An empty result means there is nothing to pass on for this packet, so no relay is noted
        // either.
        if (forwarded.empty()) return;
    }
    // Taken once before the loop, so the relays of one packet carry the same time for all its
    // listeners.
    const auto now = TestConfServerRelays::Clock::now();
    for (TestConfParticipant* other : m_context.state.Enrolled(participant->confID)) {
        // A dataLink of 0 means no data connection is bound; such a participant is neither sent
        // the voice nor noted in the relays.
        if (other == participant || other->dataLink == 0) continue;
        m_context.SendTo(*other, forwarded, true);
        m_context.relays.Note(participant->node.GetBuffer(), other->node.GetBuffer(), now);
    }
}
