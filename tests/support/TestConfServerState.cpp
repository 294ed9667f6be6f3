/*
 * Keeps the server's model in maps keyed by link number, packed node and conference id. Records
 * refer to each other by key: a participant names its conference, while the conference and its
 * sessions list nodes. Join writes both sides of that relation and Remove clears both, so they
 * must change together. Lookups return pointers into the maps, valid until that entry is erased.
 * Link, node and channel numbers come from counters that only rise, so none is reused after a
 * removal.
 */
#include "support/TestConfServerState.h"

#include <algorithm>

namespace {
const CBrenSID::IType kServerType = static_cast<CBrenSID::IType>(2);
const CBrenSID::IType kNodeType = static_cast<CBrenSID::IType>(4);
const CBrenSID::IType kChannelType = static_cast<CBrenSID::IType>(5);
// The node sequence field is 12 bits wide; 0 is never handed out.
const unsigned int kMaxSequence = 0xFFF;
}  // namespace

// The server number is cut to one byte, so 300 becomes 44. The three server identifiers share type
// and number and differ only in their sequence, 1 to 3.
TestConfServerState::TestConfServerState(unsigned int aServerNumber, size_t aMaxParticipants)
    : m_maxParticipants(aMaxParticipants),
      m_server(kServerType, aServerNumber & 0xFF, 1, 0, 0),
      m_topServer(kServerType, aServerNumber & 0xFF, 2, 0, 0),
      m_telephoneServer(kServerType, aServerNumber & 0xFF, 3, 0, 0),
      m_serverNumber(aServerNumber & 0xFF) {}

// Numbers start at 1, which leaves 0 free to mean "no connection" in a participant's link fields.
int TestConfServerState::AddLink() {
    const int link = m_nextLink++;
    m_links[link] = TestConfLink();
    return link;
}

TestConfLink* TestConfServerState::Link(int aLink) {
    auto it = m_links.find(aLink);
    return it == m_links.end() ? nullptr : &it->second;
}

void TestConfServerState::RemoveLink(int aLink) { m_links.erase(aLink); }

TestConfParticipant* TestConfServerState::Join(const CRtString& aConfID, int aCommandLink) {
    TestConfConference* existing = Conference(aConfID);
    // Both limits are checked before operator[] below can create the conference, so a refused join
    // leaves no empty conference behind.
    if (existing && existing->participants.size() >= m_maxParticipants) return nullptr;
    // Sequences 1 to 4095 are handed out over the server's whole life; participants who leave do
    // not give theirs back.
    if (m_nextNode > kMaxSequence) return nullptr;
    TestConfConference& conference = m_conferences[aConfID];
    conference.id = aConfID;
    TestConfParticipant participant;
    participant.node = CBrenSID(kNodeType, m_serverNumber, m_nextNode++, 0, 0);
    participant.confID = aConfID;
    participant.commandLink = aCommandLink;
    conference.participants.push_back(participant.node.GetBuffer());
    // Returns the address of the copy stored in the map, not of the local, so later changes by the
    // caller reach the state.
    return &(m_participants[participant.node.GetBuffer()] = participant);
}

void TestConfServerState::Remove(unsigned int aNode) {
    auto it = m_participants.find(aNode);
    if (it == m_participants.end()) return;
    // Looked up before the participant is erased, because the conference id is read from that
    // participant's entry.
    auto conference = m_conferences.find(it->second.confID);
    m_participants.erase(it);
    if (conference == m_conferences.end()) return;
    std::vector<unsigned int>& list = conference->second.participants;
    // Closes the gap without reordering the others, so the list stays in order of joining.
    list.erase(std::remove(list.begin(), list.end(), aNode), list.end());
    for (auto& session : conference->second.sessions) session.second.members.erase(aNode);
    // Must come last: `list` and the sessions live inside the conference and are gone once it is
    // erased.
    if (list.empty()) m_conferences.erase(conference);
}

TestConfParticipant* TestConfServerState::Participant(unsigned int aNode) {
    auto it = m_participants.find(aNode);
    return it == m_participants.end() ? nullptr : &it->second;
}

const TestConfParticipant* TestConfServerState::Participant(unsigned int aNode) const {
    auto it = m_participants.find(aNode);
    return it == m_participants.end() ? nullptr : &it->second;
}

TestConfConference* TestConfServerState::Conference(const CRtString& aConfID) {
    auto it = m_conferences.find(aConfID);
    return it == m_conferences.end() ? nullptr : &it->second;
}

const TestConfConference* TestConfServerState::Conference(const CRtString& aConfID) const {
    auto it = m_conferences.find(aConfID);
    return it == m_conferences.end() ? nullptr : &it->second;
}

TestConfConference* TestConfServerState::ConferenceOf(const TestConfParticipant& aParticipant) {
    return Conference(aParticipant.confID);
}

std::vector<TestConfParticipant*> TestConfServerState::Enrolled(const CRtString& aConfID) {
    std::vector<TestConfParticipant*> enrolled;
    TestConfConference* conference = Conference(aConfID);
    if (!conference) return enrolled;
    for (unsigned int node : conference->participants) {
        TestConfParticipant* participant = Participant(node);
        // Participants who have joined but not yet enrolled are passed over.
        if (participant && participant->stage == TestConfParticipant::ENROLLED)
            enrolled.push_back(participant);
    }
    return enrolled;
}

std::vector<CRtString> TestConfServerState::ConferenceIDs() const {
    std::vector<CRtString> ids;
    for (const auto& conference : m_conferences) ids.push_back(conference.first);
    return ids;
}

TestConfSession* TestConfServerState::CreateSession(TestConfConference& aConference,
                                                    unsigned short aType,
                                                    const CBrenSID& aCreator,
                                                    const CRtString& aText) {
    // Takes the lowest free id: with 1 and 3 in use, the next session gets 2. Id 0 is skipped
    // because index 0 denotes the node itself, and 255 is the most that fits the one-byte index.
    for (unsigned short id = 1; id <= kMaxSessions; ++id) {
        if (aConference.sessions.count(id)) continue;
        TestConfSession& session = aConference.sessions[id];
        session.key = CSessionKey(aType, id);
        session.creator = aCreator;
        session.text = aText;
        return &session;
    }
    return nullptr;
}

TestConfSession* TestConfServerState::Session(TestConfConference& aConference,
                                              unsigned short aSessionID) {
    auto it = aConference.sessions.find(aSessionID);
    return it == aConference.sessions.end() ? nullptr : &it->second;
}

CBrenSID TestConfServerState::NewChannelID() {
    // The last sequence given out is 4095; after that each call returns the empty identifier,
    // which AddChannel detects with IsValid.
    if (m_nextChannel > kMaxSequence) return CBrenSID();
    return CBrenSID(kChannelType, m_serverNumber, m_nextChannel++, 0, 0);
}

bool TestConfServerState::AddChannel(TestConfSession& aSession, CBrenChannel& aChannel) {
    // Tested before an identifier is drawn, so a full session does not use one up.
    if (aSession.channels.size() >= kMaxChannelsPerSession) return false;
    // Written into the caller's object before the copy is stored, so the caller can read the new
    // identifier from its own channel afterwards.
    aChannel.m_channelId = NewChannelID();
    if (!aChannel.m_channelId.IsValid()) return false;
    aSession.channels.push_back(aChannel);
    return true;
}

// Searches the given conference only, so a channel that belongs to another conference gives null.
TestConfSession* TestConfServerState::SessionOwningChannel(TestConfConference& aConference,
                                                           const CBrenSID& aChannel) {
    for (auto& entry : aConference.sessions)
        for (const CBrenChannel& channel : entry.second.channels)
            if (channel.m_channelId == aChannel) return &entry.second;
    return nullptr;
}

CBrenSID TestConfServerState::SessionUserID(const CBrenSID& aNode, unsigned short aSessionID) {
    // Puts the session id into the low byte of the node identifier: session 5 on a node with index
    // 0 yields index 5. IsOwnSource takes the same byte apart again.
    CBrenSID id(aNode.GetNodeId().GetBuffer() | (aSessionID & 0xFF));
    // Copied separately, since the constructor above receives only the packed value.
    id.SetVirtualIP(aNode.GetVirtualIP());
    return id;
}

bool TestConfServerState::IsOwnSource(const TestConfParticipant& aParticipant,
                                      const CBrenSID& aSource) {
    if (aSource == aParticipant.node) return true;
    // Compares with the index left out, so any session user identifier of this node passes on to
    // the next test.
    if (aSource.GetNodeId() != aParticipant.node) return false;
    // The index must also be a session the participant is enrolled in: with sessions 1 and 2,
    // index 3 on the right node is refused.
    return aParticipant.sessions.count(static_cast<unsigned short>(aSource.GetBuffer() & 0xFF)) !=
           0;
}
