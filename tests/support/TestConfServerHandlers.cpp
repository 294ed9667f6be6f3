/*
 * Decides what each received PDU leads to, acting only on the shared context: its state, log, held
 * requests and outbox. Receive classifies the link and applies the scripted behaviour; Serve then
 * decodes the bytes and sends data links to the session handlers and command links to
 * ServeCommand, which checks stage, type, source and role before a request reaches its handler.
 * Held requests come back in at Serve. Handlers that remove a participant first queue its answer
 * and copy the fields they need afterwards.
 */
#include "support/TestConfServerHandlers.h"

#include <set>

#include "Common/BrenSessionCommon/CBrenSvrConfApplicationData.h"
#include "Common/BrenSessionCommon/CBrenSvrInviteH323UserRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrInviteH323UserRspnPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrJoinConfRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrKickUserOutRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrLeaveConfRqstPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrLeaveNotifyPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrNotifyUserDisconnectPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrSessionCreateIndicatePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfChannelIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfResourceIndicationPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateConfUserStatusPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateRolePdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateRosterPdu.h"
#include "Common/BrenSessionCommon/CBrenSvrUpdateSubConferenceIndicationPdu.h"
#include "support/TestConfServerPdu.h"

namespace {
// The leave notices' reasons: the conference ended, removed by the host.
const int kReasonConferenceEnded = 40300;
const int kReasonRemovedByHost = 40500;

bool IsHostOnly(unsigned short aType) { return aType >= 111 && aType <= 114; }

// The requests an enrolled participant sends on its command connection.
bool IsServed(unsigned short aType) {
    // Covers the types of ServeConference and of the session handlers together, so a new command
    // request must be added here too or it is dropped before dispatch. 101 and 106 are absent
    // because ServeCommand takes them earlier.
    static const std::set<unsigned short> kServed = {103, 108, 109, 110, 111, 112, 113, 114, 115,
                                                     118, 120, 122, 127, 129, 201, 205, 206, 207,
                                                     208, 209, 210, 213, 215, 217, 509, 511, 514};
    return kServed.count(aType) != 0;
}

CRtString ResourceUpdate(const CBrenSID& aServer, const CBrenSID& aNode,
                         const std::vector<CUpdateResource>& aUpdates) {
    return TestConfServerPdu::Encode(CBrenSvrUpdateConfResourceIndicationPdu(
        aServer, aNode, static_cast<unsigned short>(aUpdates.size()), aUpdates.data()));
}

// Type and name together identify a resource: two with the same name but different types are kept
// side by side.
bool SameResource(const CBrenResource& aOne, const CBrenResource& aOther) {
    return aOne.m_type == aOther.m_type && aOne.m_name == aOther.m_name;
}
}  // namespace

// Both handler classes work on the one context, so what either decides enters the same outbox in
// the order it was decided.
TestConfServerHandlers::TestConfServerHandlers(TestConfServerContext& aContext)
    : m_context(aContext), m_sessions(aContext) {}

void TestConfServerHandlers::Receive(int aLink, const CRtString& aBytes) {
    TestConfLink* link = m_context.state.Link(aLink);
    if (!link) return;
    const unsigned short type = TestConfServerPdu::TypeOf(aBytes);
    // The kind is settled before the script is consulted, so a first 101 marks a command link even
    // when joins are silenced or held, and the next PDU is not taken for a first one.
    if (link->kind == TestConfLink::UNKNOWN) {
        if (type == 101) {
            link->kind = TestConfLink::COMMAND;
        } else if (type == 203) {
            link->kind = TestConfLink::DATA;
        } else {
            // Neither a join nor a bind: nothing else may open a connection.
            m_context.log.Record(0, TestConfServerLog::RECEIVED, TestConfServerLog::COMMAND,
                                 aBytes);
            // Node 0 is used because the link has no participant to count this against.
            m_context.Bad(0, TestConfServerLog::OUT_OF_ORDER, type, "first PDU not 101 or 203");
            m_context.Close(aLink);
            return;
        }
    }
    // The behaviour is looked up by type alone, so it applies to every link that sends the type.
    const TestConfServerScript::Action action = m_context.script.For(type);
    // A join that is served goes into the log of the participant it makes.
    const bool joining = type == 101 && link->node == 0 &&
                         action.behaviour != TestConfServerScript::SILENCE &&
                         action.behaviour != TestConfServerScript::CLOSE;
    // A join served now or after a hold is recorded by Join, once it is known which node it
    // belongs to. A join met with silence or a close gets no further than this method, so it is
    // recorded here under node 0.
    if (!joining)
        m_context.log.Record(
            link->node, TestConfServerLog::RECEIVED,
            link->kind == TestConfLink::DATA ? TestConfServerLog::DATA : TestConfServerLog::COMMAND,
            aBytes);
    switch (action.behaviour) {
        case TestConfServerScript::SILENCE:
            return;
        case TestConfServerScript::HOLD:
            // The bound is shared by all links and types: with 1024 requests held, the next one is
            // counted and dropped, while those already held stay.
            if (m_context.held.size() < TestConfServerContext::kMaxHeld)
                m_context.held.push_back(TestConfServerContext::Held{aLink, type, aBytes});
            else
                m_context.Bad(link->node, TestConfServerLog::OVER_BOUND, type, "too many held");
            return;
        case TestConfServerScript::CLOSE:
            m_context.Close(aLink);
            return;
        case TestConfServerScript::REFUSE:
            Serve(aLink, type, aBytes, action.code);
            return;
        case TestConfServerScript::ANSWER:
            Serve(aLink, type, aBytes, 0);
            return;
    }
}

// Splits the held requests in one pass, both lists keeping arrival order, and puts the remainder
// back before serving anything. With 106, 201 and 106 held, releasing 106 serves the first and the
// third and keeps the 201.
void TestConfServerHandlers::ReleaseHeld(unsigned short aType) {
    std::vector<TestConfServerContext::Held> release;
    std::vector<TestConfServerContext::Held> keep;
    for (TestConfServerContext::Held& held : m_context.held)
        (held.type == aType ? release : keep).push_back(held);
    m_context.held.swap(keep);
    for (const TestConfServerContext::Held& held : release) {
        // A connection may have gone while its request was held.
        if (m_context.state.Link(held.link)) Serve(held.link, held.type, held.bytes, 0);
    }
}

// Shared by Receive and ReleaseHeld; a released request therefore skips the script and is decoded
// only now. A nonzero aRefusal is the result a refusable request is to be answered with, and 0
// asks for ordinary service.
void TestConfServerHandlers::Serve(int aLink, unsigned short aType, const CRtString& aBytes,
                                   int aRefusal) {
    TestConfLink* link = m_context.state.Link(aLink);
    if (!link) return;
    CRtAutoPtr<CBrenSvrPduBase> pdu = TestConfServerPdu::DecodeRequest(aBytes);
    // Bytes that do not decode only raise the sender's count; the connection stays open and its
    // next PDU is treated as usual.
    if (!pdu.Get()) {
        m_context.Bad(link->node, TestConfServerLog::UNDECODABLE, aType, "undecodable");
        return;
    }
    if (link->kind == TestConfLink::DATA) {
        m_sessions.ServeData(aLink, *link, aType, *pdu.Get(), aBytes, aRefusal);
        return;
    }
    ServeCommand(aLink, *link, aType, *pdu.Get(), aBytes, aRefusal);
}

// Runs the checks from the least knowledge to the most: join, participant, stage, type, source,
// role. The handlers behind it downcast aPdu on the strength of aType alone, so the decoder has to
// return the class that belongs to the type.
void TestConfServerHandlers::ServeCommand(int aLink, TestConfLink& aLinkState, unsigned short aType,
                                          CBrenSvrPduBase& aPdu, const CRtString& aBytes,
                                          int aRefusal) {
    // Taken before the participant lookup, because a joining link has none. A nonzero node means
    // that this link has already joined once.
    if (aType == 101) {
        if (aLinkState.node != 0)
            m_context.Bad(aLinkState.node, TestConfServerLog::OUT_OF_ORDER, aType, "second join");
        else
            Join(aLink, aLinkState, aPdu, aBytes, aRefusal);
        return;
    }
    TestConfParticipant* participant = m_context.state.Participant(aLinkState.node);
    // The link can still carry a node whose participant is gone from the state. The leave answer
    // then goes out by link number, since there is no participant to send it through.
    if (!participant) {
        // Removed by the host, refused or the conference ended: a leave is still answered.
        if (aType == 103 && aLinkState.node != 0)
            m_context.SendOnLink(aLink, TestConfServerPdu::BuildLeaveResponse(
                                            m_context.state.ServerID(), CBrenSID(aLinkState.node)));
        else
            m_context.Bad(aLinkState.node, TestConfServerLog::OUT_OF_ORDER, aType,
                          "not a participant");
        return;
    }
    // Between join and enrolment only 106 and 103 are accepted. A roster update sent at this
    // stage, for example, counts as out of order and is passed on to nobody.
    if (participant->stage == TestConfParticipant::JOINED) {
        if (aType == 106)
            Enroll(*participant, aBytes, aRefusal);
        else if (aType == 103)
            Leave(*participant, aPdu);
        else
            m_context.Bad(aLinkState.node, TestConfServerLog::OUT_OF_ORDER, aType, "not enrolled");
        return;
    }
    // A 106 that gets this far is a second enrolment, a known type at the wrong time, and so is
    // counted apart from the types the server does not know.
    if (!IsServed(aType)) {
        m_context.Bad(
            aLinkState.node,
            aType == 106 ? TestConfServerLog::OUT_OF_ORDER : TestConfServerLog::UNKNOWN_TYPE, aType,
            "not served");
        return;
    }
    // Checked before dispatch, so that the conference handlers can take the sender to be the
    // link's participant without comparing sources themselves.
    if (!TestConfServerState::IsOwnSource(*participant, aPdu.GetsrcID())) {
        m_context.Bad(aLinkState.node, TestConfServerLog::BAD_SOURCE, aType, "foreign source");
        return;
    }
    // The role comes from the server's own roster copy, not from the request. With checkAuthority
    // off, an enrolled participant without the host role may send 111 to 114 as well.
    if (IsHostOnly(aType) && m_context.script.checkAuthority && !participant->roster.IsHost()) {
        m_context.Bad(aLinkState.node, TestConfServerLog::REFUSED, aType, "host role needed");
        return;
    }
    if (!ServeConference(*participant, aType, aPdu, aBytes, aRefusal))
        m_sessions.ServeCommand(*participant, aType, aPdu, aBytes, aRefusal);
}

// The result is settled in a fixed order: scripted refusal, password, room. The first failure
// decides, so a scripted code of 5 is answered as 5 even when the password is wrong too. A
// participant is made only while the result is still 0, so a join refused by script or password
// takes no place in the conference.
void TestConfServerHandlers::Join(int aLink, TestConfLink& aLinkState, CBrenSvrPduBase& aPdu,
                                  const CRtString& aBytes, int aRefusal) {
    const CConfDetailInfo& info = static_cast<CBrenSvrJoinConfRqstPdu&>(aPdu).GetConfDetailInfo();
    const CBrenSID none;
    int result = aRefusal;
    if (result == 0 && !m_context.script.PasswordMatches(info.m_confID, info.m_confPassword))
        result = TestConfServerContext::kResultWrongPassword;
    TestConfParticipant* participant =
        result == 0 ? m_context.state.Join(info.m_confID, aLink) : nullptr;
    if (result == 0 && !participant) {
        m_context.Bad(0, TestConfServerLog::OVER_BOUND, 101, "conference full");
        result = TestConfServerContext::kResultFull;
    }
    m_context.log.Record(participant ? participant->node.GetBuffer() : 0,
                         TestConfServerLog::RECEIVED, TestConfServerLog::COMMAND, aBytes);
    // The link's node stays 0 and the connection stays open, so the client can send another 101 on
    // it, for example with a different password.
    if (result != 0) {
        m_context.SendOnLink(aLink, TestConfServerPdu::BuildJoinResponse(info.m_confID, result,
                                                                         none, none, none, {}));
        return;
    }
    // Ties the link to its participant: ServeCommand and Lost find the participant through this
    // node.
    aLinkState.node = participant->node.GetBuffer();
    m_context.SendTo(*participant,
                     TestConfServerPdu::BuildJoinResponse(
                         info.m_confID, 0, participant->node, m_context.state.ServerID(),
                         m_context.state.TopServerID(), m_context.dataAddresses));
}

// The newcomer gets its result, then the whole conference: full roster, one indication per
// session, and the resources. The others then get just the newcomer's record. When C enrols after
// A and B, C's roster update holds three records, while A and B each get one that holds only C's.
void TestConfServerHandlers::Enroll(TestConfParticipant& aParticipant, const CRtString& aBytes,
                                    int aRefusal) {
    CBrenRosterInfo roster;
    unsigned int joinFlag = 0;
    TestConfServerPdu::ParseEnrollRequest(aBytes, roster, joinFlag);
    const CBrenSID& server = m_context.state.ServerID();
    const CBrenSID node = aParticipant.node;
    if (aRefusal != 0) {
        m_context.SendTo(aParticipant,
                         TestConfServerPdu::BuildEnrollResponse(server, node, aRefusal, 0));
        // Comes after the answer, which is addressed through the participant. The connection is
        // left open.
        m_context.state.Remove(node.GetBuffer());
        return;
    }
    TestConfConference* conference = m_context.state.ConferenceOf(aParticipant);
    if (!conference) return;
    // The identifier the server gave replaces whatever the client wrote in its record, since later
    // roster updates are matched to participants by the record's user id.
    roster.SetUserId(node);
    aParticipant.roster = roster;
    // Set before the roster is gathered, so that Enrolled includes the newcomer and its own record
    // is in the list it receives.
    aParticipant.stage = TestConfParticipant::ENROLLED;
    // The first to enrol gets 1 and the next gets 0. A refused enrolment has returned above, so it
    // does not use up the 1.
    const unsigned int enrollFlag = conference->enrolledBefore ? 0 : 1;
    conference->enrolledBefore = true;
    m_context.SendTo(aParticipant,
                     TestConfServerPdu::BuildEnrollResponse(server, node, 0, enrollFlag));

    std::vector<CBrenRosterInfo> everyone;
    for (TestConfParticipant* other : m_context.state.Enrolled(aParticipant.confID))
        everyone.push_back(other->roster);
    m_context.SendTo(aParticipant,
                     TestConfServerPdu::BuildRosterUpdate(server, node, everyone, UPDATE_TYPE_ADD));
    for (const auto& entry : conference->sessions) {
        const TestConfSession& session = entry.second;
        const CBrenSID zero;
        m_context.SendTo(aParticipant,
                         TestConfServerPdu::Encode(CBrenSvrSessionCreateIndicatePdu(
                             server, node, m_context.state.TopServerID(), session.creator,
                             session.key, session.text, zero, zero, zero)));
    }
    std::vector<CUpdateResource> resources;
    for (const CBrenResource& resource : conference->resources)
        resources.push_back(CUpdateResource(UPDATE_TYPE_ADD, resource));
    // Sent even when the conference has no resources; the update then has a count of 0.
    m_context.SendTo(aParticipant, ResourceUpdate(server, node, resources));

    for (TestConfParticipant* other : m_context.state.Enrolled(aParticipant.confID)) {
        // The newcomer already has its own record from the full roster.
        if (other == &aParticipant) continue;
        m_context.SendTo(*other, TestConfServerPdu::BuildRosterUpdate(server, other->node, {roster},
                                                                      UPDATE_TYPE_ADD));
    }
}

// Serves joined and enrolled participants alike. The copies are taken because aParticipant must
// not be used after Remove, while the notices to the others still need its conference, roster and
// node.
void TestConfServerHandlers::Leave(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu) {
    const bool closeConference = static_cast<CBrenSvrLeaveConfRqstPdu&>(aPdu).GetConfCloseFlag();
    const CRtString confID = aParticipant.confID;
    const CBrenRosterInfo roster = aParticipant.roster;
    const bool enrolled = aParticipant.stage == TestConfParticipant::ENROLLED;
    const CBrenSID node = aParticipant.node;
    m_context.SendTo(aParticipant,
                     TestConfServerPdu::BuildLeaveResponse(m_context.state.ServerID(), node));
    m_context.state.Remove(node.GetBuffer());
    // The others have no roster record of someone who only joined, so there is nothing to delete
    // for them.
    if (enrolled) Depart(confID, roster, false);
    if (!closeConference) return;
    for (TestConfParticipant* other : m_context.state.Enrolled(confID)) {
        m_context.SendTo(
            *other, TestConfServerPdu::Encode(CBrenSvrLeaveNotifyPdu(
                        m_context.state.ServerID(), other->node, node, kReasonConferenceEnded)));
    }
    TestConfConference* conference = m_context.state.Conference(confID);
    // Copied because the removals below change the conference's own list. The conference is null
    // when the leaver was its last participant. The list also holds those who only joined: they
    // are removed without a notice, and a later 103 on their connection is still answered.
    const std::vector<unsigned int> rest =
        conference ? conference->participants : std::vector<unsigned int>();
    for (unsigned int other : rest) m_context.state.Remove(other);
}

// To be called after the participant has been removed, so that it is not among the receivers; that
// is why the roster comes in as a copy. A cut connection adds the disconnect notice ahead of the
// roster delete, while a leave or an eject sends the delete alone.
void TestConfServerHandlers::Depart(const CRtString& aConfID, const CBrenRosterInfo& aRoster,
                                    bool aCut) {
    const CBrenSID& server = m_context.state.ServerID();
    for (TestConfParticipant* other : m_context.state.Enrolled(aConfID)) {
        if (aCut)
            m_context.SendTo(*other, TestConfServerPdu::Encode(CBrenSvrNotifyUserDisconnectPdu(
                                         server, other->node, aRoster, aRoster.GetRole())));
        m_context.SendTo(*other, TestConfServerPdu::BuildRosterUpdate(
                                     server, other->node, {aRoster}, UPDATE_TYPE_DELETE));
    }
}

// Losing the command connection ends the participation, but losing the data connection only
// unbinds it. Either counts only if the participant still names this very link, so the late loss
// of a replaced connection leaves the participant alone.
void TestConfServerHandlers::Lost(int aLink) {
    TestConfLink* link = m_context.state.Link(aLink);
    if (!link) return;
    TestConfParticipant* participant = m_context.state.Participant(link->node);
    if (participant && link->kind == TestConfLink::COMMAND && participant->commandLink == aLink) {
        const CRtString confID = participant->confID;
        const CBrenRosterInfo roster = participant->roster;
        const bool enrolled = participant->stage == TestConfParticipant::ENROLLED;
        m_context.state.Remove(link->node);
        if (enrolled) Depart(confID, roster, true);
    } else if (participant && link->kind == TestConfLink::DATA && participant->dataLink == aLink) {
        // With dataLink already moved from 5 to 9, the loss of link 5 does not get here and 9
        // stays bound.
        participant->dataLink = 0;
    }
    // Requests of a lost link can no longer be served; dropping them frees their places under the
    // held bound.
    std::vector<TestConfServerContext::Held> keep;
    for (TestConfServerContext::Held& held : m_context.held)
        if (held.link != aLink) keep.push_back(held);
    m_context.held.swap(keep);
    // Done last, because the branches above read through the pointer to this link's entry.
    m_context.state.RemoveLink(aLink);
}

// True means that the type belongs here, even if its handler dropped the request; false passes it
// on to the session handlers. Of these cases only 118 uses aRefusal.
bool TestConfServerHandlers::ServeConference(TestConfParticipant& aParticipant,
                                             unsigned short aType, CBrenSvrPduBase& aPdu,
                                             const CRtString& aBytes, int aRefusal) {
    switch (aType) {
        case 103:
            Leave(aParticipant, aPdu);
            return true;
        case 108:
            UpdateResources(aParticipant, aPdu);
            return true;
        case 109:
            UpdateChannels(aParticipant, aPdu);
            return true;
        case 110:
            UpdateRoster(aParticipant, aPdu, aBytes);
            return true;
        case 112:
            UpdateRole(aParticipant, aPdu, aBytes);
            return true;
        case 127:
            RecordUserStatus(aParticipant, aPdu);
            m_context.SendToEnrolled(aParticipant.confID, aBytes);
            return true;
        // These two change no server state: the bytes go unchanged to every enrolled participant,
        // the sender included.
        case 111:
        case 113:
            m_context.SendToEnrolled(aParticipant.confID, aBytes);
            return true;
        case 114:
            Eject(aParticipant, aPdu);
            return true;
        case 115:
            ConferenceData(aParticipant, aPdu, aBytes);
            return true;
        case 118:
            InviteH323(aParticipant, aPdu, aRefusal);
            return true;
        case 129:
            UpdateSubConferences(aParticipant, aPdu);
            return true;
        default:
            return false;
    }
}

// Works in two passes, checking every record before applying any, so one bad record drops the
// whole request. If the third of three records names a stranger, the first two are not applied
// either and nothing is sent.
void TestConfServerHandlers::UpdateRoster(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu,
                                          const CRtString& aBytes) {
    const CBrenSvrUpdateRosterPdu& pdu = static_cast<CBrenSvrUpdateRosterPdu&>(aPdu);
    // A participant may only modify records; adds and deletes are the server's.
    for (unsigned short i = 0; i < pdu.GetNumRoster(); ++i) {
        const CUpdateRoster& update = pdu.GetUpdateRosters()[i];
        TestConfParticipant* named = m_context.state.Participant(update.m_record.GetUserId());
        if (update.m_action != UPDATE_TYPE_MODIFY) {
            m_context.Bad(aParticipant.node.GetBuffer(), TestConfServerLog::REFUSED, 110,
                          "roster add or delete from a participant");
            return;
        }
        if (!named || named->confID != aParticipant.confID) {
            m_context.Bad(aParticipant.node.GetBuffer(), TestConfServerLog::NO_SUCH, 110,
                          "roster record of no participant");
            return;
        }
    }
    for (unsigned short i = 0; i < pdu.GetNumRoster(); ++i) {
        const CUpdateRoster& update = pdu.GetUpdateRosters()[i];
        // Not null: the first pass found each of these participants and nothing has been removed
        // since.
        TestConfParticipant* named = m_context.state.Participant(update.m_record.GetUserId());
        // The role changes only through a host's role request.
        const unsigned int role = named->roster.GetRole();
        // The assignment replaces the whole stored record, role included, which is why the role is
        // read before it and put back after.
        named->roster = update.m_record;
        named->roster.SetRole(role);
    }
    m_context.SendToEnrolled(aParticipant.confID, aBytes);
}

void TestConfServerHandlers::UpdateRole(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu,
                                        const CRtString& aBytes) {
    const CBrenSvrUpdateRolePdu& pdu = static_cast<CBrenSvrUpdateRolePdu&>(aPdu);
    TestConfParticipant* named = m_context.state.Participant(pdu.GetUpdatedID().GetNodeId());
    if (!named || named->confID != aParticipant.confID) {
        m_context.Bad(aParticipant.node.GetBuffer(), TestConfServerLog::NO_SUCH, 112,
                      "role of no participant");
        return;
    }
    // Takes effect at once: the host check in ServeCommand reads this roster for the participant's
    // next request, and later enrolments are sent it.
    named->roster.SetRole(pdu.GetNewRole());
    m_context.SendToEnrolled(aParticipant.confID, aBytes);
}

// The roster that later joiners get carries each participant's status as it is now.
void TestConfServerHandlers::RecordUserStatus(TestConfParticipant& aParticipant,
                                              CBrenSvrPduBase& aPdu) {
    const CBrenSvrUpdateConfUserStatusPdu& pdu =
        static_cast<CBrenSvrUpdateConfUserStatusPdu&>(aPdu);
    TestConfParticipant* named = m_context.state.Participant(pdu.GetUpdatedID().GetNodeId());
    // Only a participant of the sender's own conference is updated; passing the PDU on is left to
    // ServeConference.
    if (named && named->confID == aParticipant.confID) named->roster.SetStatus(pdu.GetNewStatus());
}

void TestConfServerHandlers::Eject(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu) {
    const CBrenSID target = static_cast<CBrenSvrKickUserOutRqstPdu&>(aPdu).GetUserID().GetNodeId();
    TestConfParticipant* named = m_context.state.Participant(target);
    // Someone who has joined but not enrolled counts as absent here, as do participants of other
    // conferences.
    if (!named || named->confID != aParticipant.confID ||
        named->stage != TestConfParticipant::ENROLLED) {
        m_context.Bad(aParticipant.node.GetBuffer(), TestConfServerLog::NO_SUCH, 114,
                      "eject of no participant");
        return;
    }
    const CRtString confID = named->confID;
    const CBrenRosterInfo roster = named->roster;
    // Queued while the target can still be addressed. Its connection stays open after the removal,
    // so a 103 it sends in reply is still answered by ServeCommand. The rest, the host included,
    // then get a roster delete without a disconnect notice.
    m_context.SendTo(*named, TestConfServerPdu::Encode(
                                 CBrenSvrLeaveNotifyPdu(m_context.state.ServerID(), named->node,
                                                        aParticipant.node, kReasonRemovedByHost)));
    m_context.state.Remove(target.GetBuffer());
    Depart(confID, roster, false);
}

// Applies the updates one by one to the conference's list, which later enrolments are sent, and
// then sends the accepted ones to all enrolled participants, the sender included.
void TestConfServerHandlers::UpdateResources(TestConfParticipant& aParticipant,
                                             CBrenSvrPduBase& aPdu) {
    const CBrenSvrUpdateConfResourcePdu& pdu = static_cast<CBrenSvrUpdateConfResourcePdu&>(aPdu);
    TestConfConference* conference = m_context.state.ConferenceOf(aParticipant);
    if (!conference) return;
    std::vector<CUpdateResource> updates;
    for (unsigned short i = 0; i < pdu.GetNumResource(); ++i) {
        const CUpdateResource& update = pdu.GetUpdateResources()[i];
        std::vector<CBrenResource>& kept = conference->resources;
        auto same = kept.begin();
        while (same != kept.end() && !SameResource(*same, update.m_record)) ++same;
        // Any action other than delete replaces a match in place or else appends. Adding the same
        // type and name twice therefore leaves one resource, with the second contents. A delete
        // that matches nothing changes nothing but is still passed on.
        if (update.m_action == UPDATE_TYPE_DELETE) {
            if (same != kept.end()) kept.erase(same);
        } else if (same != kept.end()) {
            *same = update.m_record;
        } else if (kept.size() < TestConfServerState::kMaxResources) {
            kept.push_back(update.m_record);
        } else {
            // Only this update is dropped; the others in the request are still applied and sent.
            m_context.Bad(aParticipant.node.GetBuffer(), TestConfServerLog::OVER_BOUND, 108,
                          "too many resources");
            continue;
        }
        updates.push_back(update);
    }
    for (TestConfParticipant* other : m_context.state.Enrolled(aParticipant.confID))
        m_context.SendTo(*other, ResourceUpdate(m_context.state.ServerID(), other->node, updates));
}

// The server chooses the identifier of every added channel and writes it into a copy of the
// updates. The sender learns it from the same indication as everyone else, so it has to stay among
// the receivers. The channels themselves are not stored here.
void TestConfServerHandlers::UpdateChannels(TestConfParticipant& aParticipant,
                                            CBrenSvrPduBase& aPdu) {
    const CBrenSvrUpdateConfChannelPdu& pdu = static_cast<CBrenSvrUpdateConfChannelPdu&>(aPdu);
    std::vector<CUpdateChannel> updates(pdu.GetUpdateChannels(),
                                        pdu.GetUpdateChannels() + pdu.GetNumChannel());
    for (CUpdateChannel& update : updates) {
        if (update.m_action != UPDATE_TYPE_ADD) continue;
        update.m_channel.m_channelId = m_context.state.NewChannelID();
        // Running out drops the whole request before anything is queued, so nobody hears of only
        // some of its channels.
        if (!update.m_channel.m_channelId.IsValid()) {
            m_context.Bad(aParticipant.node.GetBuffer(), TestConfServerLog::OVER_BOUND, 109,
                          "no channel identifiers left");
            return;
        }
    }
    for (TestConfParticipant* other : m_context.state.Enrolled(aParticipant.confID))
        m_context.SendTo(*other, TestConfServerPdu::Encode(CBrenSvrUpdateConfChannelIndicationPdu(
                                     m_context.state.ServerID(), other->node,
                                     static_cast<unsigned short>(updates.size()), updates.data())));
}

// Passes the updates on without keeping them. A PDU is encoded for each receiver because its
// header names that receiver's node.
void TestConfServerHandlers::UpdateSubConferences(TestConfParticipant& aParticipant,
                                                  CBrenSvrPduBase& aPdu) {
    const CBrenSvrUpdateSubConferencePdu& pdu = static_cast<CBrenSvrUpdateSubConferencePdu&>(aPdu);
    for (TestConfParticipant* other : m_context.state.Enrolled(aParticipant.confID))
        m_context.SendTo(*other, TestConfServerPdu::Encode(CBrenSvrUpdateSubConferenceIndicationPdu(
                                     m_context.state.ServerID(), other->node,
                                     pdu.GetNumSubConference(), pdu.GetUpdateSubConferences())));
}

void TestConfServerHandlers::ConferenceData(TestConfParticipant& aParticipant,
                                            CBrenSvrPduBase& aPdu, const CRtString& aBytes) {
    const CBrenSID& destination = aPdu.GetdstID();
    // The top server's identifier as destination means everyone else: the sender is left out here,
    // unlike with 111, 113 and 127. Any other destination has to name one enrolled participant of
    // the same conference.
    if (destination == m_context.state.TopServerID()) {
        m_context.SendToEnrolled(aParticipant.confID, aBytes, aParticipant.node.GetBuffer());
        return;
    }
    TestConfParticipant* named = m_context.state.Participant(destination.GetNodeId());
    if (!named || named->confID != aParticipant.confID ||
        named->stage != TestConfParticipant::ENROLLED) {
        m_context.Bad(aParticipant.node.GetBuffer(), TestConfServerLog::NO_SUCH, 115,
                      "data for no participant");
        return;
    }
    m_context.SendTo(*named, aBytes);
}

// Answers at once and places no call: the gateway, the MCU and the user name are copied back from
// the request, and aRefusal becomes the result, so 0 reports success.
void TestConfServerHandlers::InviteH323(TestConfParticipant& aParticipant, CBrenSvrPduBase& aPdu,
                                        int aRefusal) {
    const CBrenSvrInviteH323UserRqstPdu& pdu = static_cast<CBrenSvrInviteH323UserRqstPdu&>(aPdu);
    m_context.SendTo(aParticipant,
                     TestConfServerPdu::Encode(CBrenSvrInviteH323UserRspnPdu(
                         m_context.state.ServerID(), aParticipant.node, pdu.GetH323GatewayIP(),
                         pdu.GetH323MCUIP(), pdu.GetH323UserName(), aRefusal)));
}
