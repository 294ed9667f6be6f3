#ifndef TEST_CONF_SERVER_STATE_H
#define TEST_CONF_SERVER_STATE_H

#include <list>
#include <map>
#include <set>
#include <vector>

#include "Common/BrenSessionCommon/CBrenChannel.h"
#include "Common/BrenSessionCommon/CBrenResource.h"
#include "Common/BrenSessionCommon/CBrenRosterInfo.h"
#include "Common/BrenSessionCommon/CBrenSID.h"
#include "Common/BrenSessionCommon/CPhoneInfo.h"
#include "Common/BrenSessionCommon/CSessionKey.h"
#include "util/h/RtString.h"

// One connection to the test conference server as the protocol sees it: unknown until its
// first PDU, then the command or the data connection of one participant node.
struct TestConfLink {
    enum Kind { UNKNOWN, COMMAND, DATA };
    Kind kind = UNKNOWN;
    unsigned int node = 0;  // the packed node identifier once known, else 0
};

struct TestConfParticipant {
    enum Stage { JOINED, ENROLLED };
    CBrenSID node;
    CRtString confID;
    Stage stage = JOINED;
    CBrenRosterInfo roster;  // as enrolled, with the server's node identifier
    int commandLink = 0;
    int dataLink = 0;                   // 0 until a data connection is bound
    std::set<unsigned short> sessions;  // the session ids it is enrolled in
};

struct TestConfSession {
    CSessionKey key;  // the id is the server's
    CBrenSID creator;
    CRtString text;
    std::vector<CBrenChannel> channels;
    std::set<unsigned int> members;  // packed node identifiers
    CRtString documentRecords[2];    // a document session's replay (TestConfServerDocs)
};

struct TestConfConference {
    CRtString id;
    std::vector<unsigned int> participants;  // packed node identifiers, in order of joining
    bool enrolledBefore = false;             // the enrol flag 1 goes to the first one only
    std::map<unsigned short, TestConfSession> sessions;  // by session id
    std::vector<CBrenResource> resources;
    std::list<CPhoneInfo> phones;
};

// The conferences, participants, sessions and channels of the test conference server, and the
// identifiers it hands out. All identifiers are valid and distinct: servers are type 2, nodes
// type 4 (index 0; a node's session user identifier carries the session id as its index),
// channels type 5, each with a sequence of its own. Everything is bounded.
//
// Not locked: the server reads and writes it under its own lock.
class TestConfServerState {
public:
    static constexpr size_t kMaxSessions = 255;
    static constexpr size_t kMaxChannelsPerSession = 64;
    static constexpr size_t kMaxResources = 256;
    static constexpr size_t kMaxPhones = 256;

    TestConfServerState(unsigned int aServerNumber, size_t aMaxParticipants);

    const CBrenSID& ServerID() const { return m_server; }
    const CBrenSID& TopServerID() const { return m_topServer; }
    const CBrenSID& TelephoneServerID() const { return m_telephoneServer; }

    int AddLink();
    TestConfLink* Link(int aLink);
    void RemoveLink(int aLink);

    // A new participant of the conference, which is made on its first join; null when the
    // conference or the server's node identifiers are used up.
    TestConfParticipant* Join(const CRtString& aConfID, int aCommandLink);
    // Takes the participant out; the conference ends with its last participant.
    void Remove(unsigned int aNode);
    TestConfParticipant* Participant(unsigned int aNode);
    const TestConfParticipant* Participant(unsigned int aNode) const;
    TestConfConference* Conference(const CRtString& aConfID);
    const TestConfConference* Conference(const CRtString& aConfID) const;
    TestConfConference* ConferenceOf(const TestConfParticipant& aParticipant);
    // The enrolled participants of the conference, in order of joining.
    std::vector<TestConfParticipant*> Enrolled(const CRtString& aConfID);
    std::vector<CRtString> ConferenceIDs() const;

    // A session with the next free id of the conference; null when all 255 are taken.
    TestConfSession* CreateSession(TestConfConference& aConference, unsigned short aType,
                                   const CBrenSID& aCreator, const CRtString& aText);
    TestConfSession* Session(TestConfConference& aConference, unsigned short aSessionID);
    // A new channel identifier; the all-zero one when the server has used them up.
    CBrenSID NewChannelID();
    // Gives the channel a new identifier; false when the session or the server is full.
    bool AddChannel(TestConfSession& aSession, CBrenChannel& aChannel);
    TestConfSession* SessionOwningChannel(TestConfConference& aConference,
                                          const CBrenSID& aChannel);

    static CBrenSID SessionUserID(const CBrenSID& aNode, unsigned short aSessionID);
    // Whether `aSource` is the participant's node or a session user identifier it holds.
    static bool IsOwnSource(const TestConfParticipant& aParticipant, const CBrenSID& aSource);

private:
    size_t m_maxParticipants;
    CBrenSID m_server, m_topServer, m_telephoneServer;
    unsigned int m_serverNumber;
    unsigned int m_nextNode = 1;
    unsigned int m_nextChannel = 1;
    int m_nextLink = 1;
    std::map<int, TestConfLink> m_links;
    std::map<unsigned int, TestConfParticipant> m_participants;
    std::map<CRtString, TestConfConference> m_conferences;
};

#endif
