// The test conference server's identifiers and bounds, without the network.
#include <gtest/gtest.h>

#include <set>

#include "support/TestConfServerLog.h"
#include "support/TestConfServerState.h"

// One set collects the server identifiers, nodes, session users and channels together, so a clash
// between two kinds of identifier fails just as one within a kind does.
TEST(TestConfServerState, EveryIdentifierGivenIsValidAndDistinctUntilTheSequenceRunsOut) {
    TestConfServerState state(7, 8);
    std::set<unsigned int> seen = {state.ServerID().GetBuffer(), state.TopServerID().GetBuffer(),
                                   state.TelephoneServerID().GetBuffer()};
    TestConfConference* conference = nullptr;
    size_t nodes = 0;
    // Conferences of eight, as many as the node sequence allows.
    for (int c = 0;; ++c) {
        // The integer division puts joins 0 to 7 in conf0, 8 to 15 in conf1 and so on. No
        // conference goes beyond its bound of eight, so a null result can only mean that the node
        // sequence has run out.
        TestConfParticipant* participant = state.Join("conf" + std::to_string(c / 8), 1);
        if (!participant) break;
        ++nodes;
        ASSERT_TRUE(participant->node.IsValid());
        EXPECT_EQ(0u, participant->node.GetBuffer() & 0xFF) << "index 0 is the node itself";
        EXPECT_TRUE(seen.insert(participant->node.GetBuffer()).second);
        conference = state.ConferenceOf(*participant);
    }
    EXPECT_EQ(0xFFFu, nodes) << "the 12-bit node sequence, 0 left out";
    ASSERT_NE(nullptr, conference);

    const CBrenSID node = state.Participant(conference->participants[0])->node;
    for (unsigned short id = 1; id <= TestConfServerState::kMaxSessions; ++id) {
        // The node leaves its low byte at 0, which gives the session id a place of its own: the
        // user differs from its node and still maps back to it.
        const CBrenSID user = TestConfServerState::SessionUserID(node, id);
        EXPECT_TRUE(user.IsValid());
        EXPECT_EQ(node, user.GetNodeId());
        EXPECT_TRUE(seen.insert(user.GetBuffer()).second);
    }
    TestConfSession* session = state.CreateSession(*conference, 4, node, "");
    ASSERT_NE(nullptr, session);
    size_t channels = 0;
    // The session refuses at its own bound, which ends the loop. AddChannel writes the identifier
    // into the channel it is passed, and that is what the set checks.
    for (;;) {
        CBrenChannel channel;
        if (!state.AddChannel(*session, channel)) break;
        ++channels;
        EXPECT_TRUE(channel.m_channelId.IsValid());
        EXPECT_TRUE(seen.insert(channel.m_channelId.GetBuffer()).second);
    }
    EXPECT_EQ(TestConfServerState::kMaxChannelsPerSession, channels);
}

TEST(TestConfServerState, ConferenceFullAndSessionsUsedUpRefuseMore) {
    TestConfServerState state(7, 2);
    ASSERT_NE(nullptr, state.Join("a", 1));
    ASSERT_NE(nullptr, state.Join("a", 2));
    EXPECT_EQ(nullptr, state.Join("a", 3));
    EXPECT_NE(nullptr, state.Join("b", 4));

    TestConfConference& conference = *state.Conference("a");
    std::set<unsigned short> ids;
    for (size_t i = 0; i < TestConfServerState::kMaxSessions; ++i) {
        TestConfSession* session = state.CreateSession(conference, 16, CBrenSID(), "");
        ASSERT_NE(nullptr, session);
        EXPECT_GE(session->key.m_wID, 1);
        EXPECT_TRUE(ids.insert(session->key.m_wID).second);
    }
    EXPECT_EQ(nullptr, state.CreateSession(conference, 16, CBrenSID(), ""));
    // With every id taken, removing 9 leaves it as the sole free one, so the next session has to
    // get exactly 9.
    conference.sessions.erase(9);
    TestConfSession* reused = state.CreateSession(conference, 16, CBrenSID(), "");
    ASSERT_NE(nullptr, reused);
    EXPECT_EQ(9, reused->key.m_wID) << "a closed session's id is free again";
}

TEST(TestConfServerState, ConferenceEndsWithItsLastParticipant) {
    TestConfServerState state(7, 8);
    // The packed numbers are kept instead of the pointers Join returns, so nothing below depends
    // on a participant record after its removal.
    const unsigned int first = state.Join("a", 1)->node.GetBuffer();
    const unsigned int second = state.Join("a", 2)->node.GetBuffer();
    state.Remove(first);
    ASSERT_NE(nullptr, state.Conference("a"));
    EXPECT_EQ(std::vector<unsigned int>{second}, state.Conference("a")->participants);
    state.Remove(second);
    EXPECT_EQ(nullptr, state.Conference("a"));
    EXPECT_TRUE(state.ConferenceIDs().empty());
}

TEST(TestConfServerLog, HistoryKeepsTheLatestEntriesAndCountsTheForgotten) {
    TestConfServerLog log;
    // The first byte of each PDU is the loop counter, which makes its type tell its age: entries 0
    // and 1 are pushed out and type 2 becomes the oldest.
    for (size_t i = 0; i < TestConfServerLog::kMaxEntries + 2; ++i)
        log.Record(5, TestConfServerLog::SENT, TestConfServerLog::COMMAND,
                   CRtString(std::string{static_cast<char>(i), '\0'}));
    const std::vector<TestConfServerLog::Entry> entries = log.Entries(5);
    ASSERT_EQ(TestConfServerLog::kMaxEntries, entries.size());
    EXPECT_EQ(2u, log.Forgotten(5));
    EXPECT_EQ(2, entries.front().type) << "the oldest two went first";
    // Type 0 counts whatever the type is here, since the entry numbered 0 was the first to be
    // dropped and the total is still full.
    EXPECT_EQ(TestConfServerLog::kMaxEntries, log.Count(5, TestConfServerLog::SENT, 0));
    EXPECT_EQ(0u, log.Count(5, TestConfServerLog::RECEIVED, 0));
    EXPECT_TRUE(log.Entries(6).empty());
}
