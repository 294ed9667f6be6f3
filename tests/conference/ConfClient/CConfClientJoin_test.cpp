/*
 * Checks how the client enters and leaves a conference: the join call built from the parameters,
 * the handling of its result, the retries and the leave. Join starts an attempt, Confirm plays the
 * server's answer, Advance moves the clock that the timers run on, and Forget drops the recordings
 * so that Joins counts new attempts alone. A result is either final, which releases the
 * conference, or leads to a retry after a short delay, limited by a counter or by a ten-minute
 * window depending on the code. The tests step the clock to both sides of a limit to pin it down.
 */
#include <gtest/gtest.h>

#include "support/ConfClientFixture.h"
#include "support/LogCapture.h"

namespace {

using confclienttest::Lines;

class CConfClientJoin : public ConfClientFixture {};

TEST_F(CConfClientJoin, UnparseableParametersGiveOneMinusFiveAndNoAttempt) {
    LogCapture log;
    // The closing tags for message and r are missing, which makes the text unparseable while it
    // still contains a password.
    std::string xml = "<r><message><ps><p><n>MeetingPassword</n><v>secret-pw</v></p></ps>";
    int result = -1;
    Run([&] { result = client->JoinConference(xml.c_str(), static_cast<int>(xml.size())); });
    // The call itself returns 0; the failure arrives through the sink as -5, so a caller that
    // checks the return value alone would miss it.
    EXPECT_EQ(0, result);
    // 700 seconds exceed the ten-minute retry window, so a timer left running would have shown
    // itself by now.
    Advance(CRtTimeValue(700, 0));
    EXPECT_EQ(Lines{"OnJoinConference -5"}, sink.calls);
    EXPECT_TRUE(conference.calls.empty());
    EXPECT_EQ(0, client->created);
    EXPECT_TRUE(log.ErrorHas("ParseJoinParamXml Error! xml:"));
    EXPECT_EQ(std::string::npos, (log.Info() + log.Error()).find("secret-pw"));
}

TEST_F(CConfClientJoin, JoinCreatesTheConferenceAndJoinsWithTheRecords) {
    LogCapture log;
    EXPECT_EQ(0, Join(P("UserRole", "host") + P("HostKey", "hk-77") + P("KeyWord", "kw-9")));
    EXPECT_EQ(1, client->created);
    EXPECT_EQ("660001", client->lastConfID);
    // The option must be set before the join call, and the join carries the role made from "host".
    // No report reaches the sink until the server answers.
    EXPECT_EQ((Lines{"SetOption 4103 0",
                     "Join conf=660001 site=1 mode=0 role=0xD0000100 controllers=1:127.0.0.1:9 "
                     "single=0 flag=0x80000000 orient=0"}),
              conference.calls);
    EXPECT_EQ(CConfClient::STATE_JOIN_REQUESTED, client->GetClientState());
    EXPECT_TRUE(sink.calls.empty());
    std::string logged = log.Info() + log.Error();
    for (const char* secret : {"secret-pw", "hk-77", "kw-9"}) {
        EXPECT_EQ(std::string::npos, logged.find(secret)) << secret;
    }
}

TEST_F(CConfClientJoin, ASiteOtherThanOneJoinsThroughServerChoice) {
    // Site 1 joins with mode 0, as in the test above; site 3 changes the mode to 1.
    Join(P("SiteID", "3"));
    EXPECT_EQ(1u, conference.Only("Join conf=660001 site=3 mode=1 ").size());
}

// "UDP" audio restricts the data connection to TCP addresses; everything else leaves it free.
TEST_F(CConfClientJoin, AudioConnectUdpSetsTheTcpOnlyOption) {
    // The comparison is exact: lower-case "udp" counts as something else and gives 0, as does an
    // empty value.
    const struct {
        const char* audio;
        const char* option;
    } rows[] = {{"UDP", "SetOption 4103 1"}, {"TCP", "SetOption 4103 0"},
                {"udp", "SetOption 4103 0"}, {"", "SetOption 4103 0"}};
    for (const auto& row : rows) {
        conference.calls.clear();
        Join(P("AudioConnect", row.audio));
        EXPECT_EQ(Lines{row.option}, conference.Only("SetOption")) << row.audio;
    }
}

// One answer to a join and what follows from it. retryAfterUsec is the exact delay to the next
// attempt, and counterAfterRetry is read just by rows that have one.
struct JoinResultCase {
    std::string name;
    int result;
    const char* role;
    std::string sinkCall;
    bool released;
    long retryAfterUsec;  // 0: no new attempt
    int stateAfter;
    int counterAfterRetry;
};

class JoinResultTable : public CConfClientJoin,
                        public ::testing::WithParamInterface<JoinResultCase> {};

TEST_P(JoinResultTable, ResultTakesTheFinalOrTheRetryPath) {
    const JoinResultCase& c = GetParam();
    Join(P("UserRole", c.role));
    Forget();
    Confirm(c.result);
    EXPECT_EQ(Lines{c.sinkCall}, sink.calls);
    EXPECT_EQ(c.stateAfter, client->GetClientState());
    // A final result destroys the conference at once, while a retry keeps it and makes no call
    // until the timer fires.
    EXPECT_EQ(c.released ? Lines{"Destroy"} : Lines{}, conference.calls);
    if (c.retryAfterUsec == 0) {
        Advance(CRtTimeValue(700, 0));
        EXPECT_EQ(0u, Joins());
        return;
    }
    // Stops one microsecond short and then adds it: for 10000 the clock goes to 9999, where no
    // attempt may exist, and then to 10000, where exactly one must.
    Advance(CRtTimeValue(0, static_cast<int>(c.retryAfterUsec - 1)));
    EXPECT_EQ(0u, Joins()) << "too early";
    Advance(CRtTimeValue(0, 1));
    EXPECT_EQ(1u, Joins());
    EXPECT_EQ(c.counterAfterRetry, client->GetReconnectCount());
}

std::vector<JoinResultCase> JoinResultCases() {
    std::vector<JoinResultCase> cases;
    // These thirteen codes end the join on their first occurrence. 40205 is absent from the list
    // because it is retried.
    const int kFinal[] = {40200, 40201, 40202, 40203, 40204, 40206, 40207,
                          40209, 40210, 40211, 40400, 40401, 40702};
    for (int code : kFinal) {
        cases.push_back({"Final" + std::to_string(code), code, "attendee",
                         "OnJoinConference " + std::to_string(code), true, 0,
                         CConfClient::STATE_JOIN_REQUESTED, 3});
    }
    // The counter starts at 3 and a retry lowers it to 2, except for 40102, which leaves it at 3
    // and waits just 20 microseconds. After 40205 a host waits half as long as an attendee, 5000
    // against 10000. A code the client does not list is treated as worth a retry.
    const int kRetry = CConfClient::STATE_RETRYING;
    cases.push_back({"ServerChoiceFailed", 40100, "attendee", "OnReconnectServer 40100", false,
                     10000, kRetry, 2});
    cases.push_back({"NoJoinResponseForAHost", 40205, "host", "OnReconnectServer 40205", false,
                     5000, kRetry, 2});
    cases.push_back({"NoJoinResponse", 40205, "attendee", "OnReconnectServer 40205", false,
                     10000, kRetry, 2});
    cases.push_back({"RepeatedServerChoiceEndedWithTwo", 40102, "attendee",
                     "OnReconnectServer 40102", false, 20, kRetry, 3});
    cases.push_back({"UnlistedCode", 12345, "attendee", "OnReconnectServer 12345", false, 10000,
                     kRetry, 2});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(CConfClient, JoinResultTable, ::testing::ValuesIn(JoinResultCases()),
                         [](const ::testing::TestParamInfo<JoinResultCase>& aInfo) {
                             return aInfo.param.name;
                         });

TEST_F(CConfClientJoin, ThreeRejoinsThenTheResultReachesOnJoinConference) {
    Join();
    for (int rejoin = 0; rejoin < 3; ++rejoin) {
        Forget();
        Confirm(40205);
        EXPECT_EQ(Lines{"OnReconnectServer 40205"}, sink.calls) << rejoin;
        Advance(CRtTimeValue(0, 10000));
        EXPECT_EQ(1u, Joins()) << rejoin;
        // Counts down 2, 1, 0 over the three rejoins.
        EXPECT_EQ(2 - rejoin, client->GetReconnectCount());
    }
    Forget();
    Confirm(40205);
    // With the counter at 0 the same code is no longer reported as a reconnect but as the join's
    // result, and the counter is back at 3 for a later join.
    EXPECT_EQ(Lines{"OnJoinConference 40205"}, sink.calls);
    EXPECT_EQ(3, client->GetReconnectCount());
}

// Ten minutes after the connect start the window allows one more attempt; when that fails
// too the client gives up with a leave instead of waiting for ever.
TEST_F(CConfClientJoin, TenMinuteWindowEndsInOneLastAttemptThenLeave) {
    Join();
    // 40102 does not use up the counter, so it is the time window that has to end these attempts.
    Confirm(40102);
    Advance(CRtTimeValue(0, 20));
    // Two, because the first join has not been forgotten yet.
    EXPECT_EQ(2u, Joins());
    Advance(CRtTimeValue(600, 1000));  // past the window by a millisecond
    Forget();
    Confirm(40102);
    Advance(CRtTimeValue(0, 20));
    EXPECT_EQ(1u, Joins()) << "the last attempt";
    Forget();
    // The last attempt fails too. The next timer tick leaves with 40505 instead of joining, and
    // the list compared below shows that no join went with it.
    Confirm(40102);
    Advance(CRtTimeValue(0, 20));
    EXPECT_EQ(Lines{"Leave 40505 0"}, conference.calls);
    Advance(CRtTimeValue(700, 0));
    // Still the one leave after 700 more seconds: the timer has stopped.
    EXPECT_EQ(Lines{"Leave 40505 0"}, conference.calls);
}

// A server that refuses every attempt answers each join with a retry-class result at once.
// The client must not hammer it: the first retries come quickly, later ones back off to at
// most ten seconds apart, and ten minutes after the first attempt the client leaves.
TEST_F(CConfClientJoin, ARefusingServerGetsBackedOffAttemptsAndTheWindowEnds) {
    // Unlike 40205, this code is not ended by the three-step counter: at least ten attempts are
    // expected within the first minute.
    const int kRefused = 40100;
    Join();
    size_t attempts = 1;
    std::vector<long> attemptAtMs{0};
    // Plays the refusing server: counts a new attempt, notes its time and refuses it. Forget has
    // to come before Confirm, or the same join would be counted again at the next step.
    auto answerAttempts = [&](long aNowMs) {
        size_t joins = Joins();
        if (joins == 0) return;
        attempts += joins;
        attemptAtMs.push_back(aNowMs);
        Forget();
        Confirm(kRefused);
    };
    Forget();
    Confirm(kRefused);
    long nowMs = 0;
    // One minute in steps of 5 ms, fine enough to see the quick first retries. An attempt is
    // noticed at the end of its step, so its noted time can be up to 5 ms late.
    for (; nowMs < 60000; nowMs += 5) {
        Advance(CRtTimeValue(0, 5000));
        answerAttempts(nowMs + 5);
    }
    EXPECT_GE(attempts, 10u) << "the first retries are quick";
    EXPECT_LE(attempts, 20u) << "a refusing server is not hammered";
    // Only the gaps of the first minute are checked, since the second phase has not run yet.
    for (size_t i = 1; i < attemptAtMs.size(); ++i)
        EXPECT_LE(attemptAtMs[i] - attemptAtMs[i - 1], 10000) << "attempt " << i;

    bool left = false;
    // Coarser steps of 100 ms are enough once the attempts are seconds apart. The loop runs up to
    // eleven minutes, so a window that does not end shows up as left staying false.
    for (; nowMs < 11 * 60000 && !left; nowMs += 100) {
        Advance(CRtTimeValue(0, 100000));
        // Looked up before answerAttempts, whose Forget would wipe the recorded leave.
        left = !conference.Only("Leave 40505").empty();
        answerAttempts(nowMs + 100);
    }
    EXPECT_TRUE(left) << "the ten-minute window ends in the final leave";
    // nowMs started at 0 with the first attempt, so this also fails if the client gives up before
    // ten minutes have passed.
    EXPECT_GE(nowMs, 10 * 60000);
    Forget();
    Advance(CRtTimeValue(700, 0));
    EXPECT_EQ(0u, Joins()) << "no attempt after the final leave";
}

TEST_F(CConfClientJoin, RefusedJoinCallLeavesReleasesAndStopsTheTimers) {
    // The join call itself is refused, as opposed to a refusal that comes later as a result. The
    // code goes back to the caller and the sink hears nothing, so the failure is told once.
    conference.joinResult = 10015;
    EXPECT_EQ(10015, Join());
    // The client undoes its attempt in order: it leaves with 40505 and then destroys the
    // conference. Without a UserRole parameter the role is just 0x100.
    EXPECT_EQ((Lines{"SetOption 4103 0",
                     "Join conf=660001 site=1 mode=0 role=0x100 "
                     "controllers=1:127.0.0.1:9 single=0 flag=0x80000000 "
                     "orient=0",
                     "Leave 40505 0", "Destroy"}),
              conference.calls);
    EXPECT_EQ(CConfClient::STATE_JOIN_CALL_FAILED, client->GetClientState());
    Advance(CRtTimeValue(700, 0));
    // Still the one attempt from the start, so the retry timer is not running.
    EXPECT_EQ(1u, Joins());
    EXPECT_TRUE(sink.calls.empty());
}

TEST_F(CConfClientJoin, FailedCreationMakesNoJoinCall) {
    // With no conference object there is nothing to join; the creation error is returned and the
    // state is the same as after a refused call.
    client->createResult = 10008;
    EXPECT_EQ(10008, Join());
    EXPECT_EQ(0u, Joins());
    EXPECT_EQ(CConfClient::STATE_JOIN_CALL_FAILED, client->GetClientState());
}

TEST_F(CConfClientJoin, FirstJoinerCreatesNineSessionsAndPublishesItsResources) {
    Join(P("HostKey", "hk-77"));
    Forget();
    // The 1 marks the participant who opens the conference. It creates the sessions, publishes
    // types 8 and 9 with 0, and then its host key. The session order is part of the check.
    Confirm(0, 1);
    EXPECT_EQ(Lines{"OnJoinConference 0"}, sink.calls);
    EXPECT_EQ(CConfClient::STATE_JOINED, client->GetClientState());
    EXPECT_EQ((Lines{"CreateSession 2048 resources=0", "CreateSession 4 resources=0",
                     "CreateSession 256 resources=0", "CreateSession 4096 resources=0",
                     "CreateSession 16384 resources=0", "CreateSession 8 resources=0",
                     "CreateSession 16 resources=0", "CreateSession 32 resources=0",
                     "CreateSession 512 resources=0", "Resource action=0 type=8 value=0",
                     "Resource action=0 type=9 value=0", "Resource action=0 type=3 value=hk-77"}),
              conference.calls);
    unsigned self = 0;
    Run([&] { client->GetSelfID(&self); });
    EXPECT_EQ(Own().GetBuffer(), self);
}

TEST_F(CConfClientJoin, LaterJoinerWaitsForTheSessionsAndSkipsHeldResources) {
    Join(P("HostKey", "hk-77"));
    // The conference reports a host key before the join is confirmed, so the client finds type 3
    // already held and does not publish its own hk-77.
    Run([&] {
        CBrenResource key;
        key.m_type = static_cast<RESOURCE_TYPE>(3);
        CUpdateResource update(UPDATE_TYPE_ADD, key);
        client->OnResourceUpdate(1, &update);
    });
    Forget();
    Confirm(0, 0);
    // There is nothing to create, so the state goes straight to sessions ready instead of joined.
    // Types 8 and 9 are not published either, although the list lacks them: that is left to the
    // first joiner.
    EXPECT_EQ(CConfClient::STATE_SESSIONS_READY, client->GetClientState());
    EXPECT_TRUE(conference.calls.empty());
}

struct SecurityCase {
    const char* name;
    const char* integrate;
    const char* audioCall;  // null: the audio component is not told
};

class SecurityTable : public CConfClientJoin,
                      public ::testing::WithParamInterface<SecurityCase> {};

TEST_P(SecurityTable, SecureConferenceSetsTheKeyAndTellsTheAudio) {
    Join(P("SecurityFlag", "1") + P("KeyWord", "kw-9") + P("IntergrateValue", GetParam().integrate));
    // The options are set after the confirmation, not with the join call; forgetting here leaves
    // just those. The flag 4098 comes before the key 4099.
    Forget();
    Confirm(0);
    EXPECT_EQ((Lines{"SetOption 4098 1", "SetOption 4099 kw-9"}), conference.Only("SetOption"));
    EXPECT_EQ(Lines{GetParam().audioCall}, trace);
}

// IntergrateValue decides what the audio component is told: with 0 or 4 it is set to 1, with 8 or
// 16 to 0. The conference gets the same two options in each row.
INSTANTIATE_TEST_SUITE_P(CConfClient, SecurityTable,
                         ::testing::Values(SecurityCase{"Plain", "0", "9 SetSecurity 1"},
                                           SecurityCase{"Bit4", "4", "9 SetSecurity 1"},
                                           SecurityCase{"Bit8", "8", "9 SetSecurity 0"},
                                           SecurityCase{"Bit16", "16", "9 SetSecurity 0"}),
                         [](const ::testing::TestParamInfo<SecurityCase>& aInfo) {
                             return std::string(aInfo.param.name);
                         });

TEST_F(CConfClientJoin, NoKeywordOrNoFlagLeavesTheConferencePlain) {
    // The first round has the flag without a key, the second a key without the flag; security
    // needs both.
    for (const std::string& params : {P("SecurityFlag", "1"), P("KeyWord", "kw-9")}) {
        Join(params);
        Forget();
        Confirm(0);
        EXPECT_TRUE(conference.Only("SetOption").empty()) << params;
        EXPECT_TRUE(trace.empty());
    }
}

TEST_F(CConfClientJoin, LeaveReasonsAndClose) {
    Joined();
    // Reason 0 leaves with 40501 and reason 1 with 40505. Other values, tried with 2 and 7, make
    // no conference call but still return 0.
    const struct {
        int reason;
        Lines calls;
    } rows[] = {{0, {"Leave 40501 0"}}, {1, {"Leave 40505 0"}}, {2, {}}, {7, {}}};
    for (const auto& row : rows) {
        conference.calls.clear();
        int result = -1;
        Run([&] { result = client->LeaveConference(row.reason); });
        EXPECT_EQ(0, result);
        EXPECT_EQ(row.calls, conference.calls) << row.reason;
    }
    conference.calls.clear();
    // The conference is still there after the leaves above, so the close can leave it once more.
    // The second number, 1, sets a close apart from a plain leave.
    Run([&] { client->CloseConference(); });
    EXPECT_EQ(Lines{"Leave 40501 1"}, conference.calls);
}

TEST_F(CConfClientJoin, LeaveClearsTheJoinRecordsEvenWithoutAConference) {
    // Called before there is a conference, which must neither fail nor disturb the join that
    // follows.
    Run([&] { client->LeaveConference(0); });
    Join();
    Run([&] { client->LeaveConference(0); });
    conference.calls.clear();
    // This overload joins from the kept records. After a leave they are empty, so the join goes
    // out with no conference id, site 0, role 0x0 and no address.
    Run([&] { client->JoinConference(2); });
    EXPECT_EQ(1u, conference.Only("Join conf= site=0 mode=1 role=0x0 controllers=1: ").size());
}

TEST_F(CConfClientJoin, LeaveReportsReachTheSink) {
    Joined();
    // The same code 40500 counts as the own removal only when the node is the own one, which the
    // next call shows.
    Run([&] { client->OnConferenceLeave(40500, Node(20)); });
    EXPECT_TRUE(sink.calls.empty()) << "another participant was removed";
    Run([&] { client->OnConferenceLeave(40500, Own()); });
    Run([&] { client->OnConferenceLeave(40100, Own()); });
    // A confirmed leave carries no code of its own and is reported as 0.
    Run([&] { client->OnConferenceLeaveConfirm(); });
    EXPECT_EQ((Lines{"OnLeaveConference 40500", "OnLeaveConference 40100", "OnLeaveConference 0"}),
              sink.calls);
}

TEST_F(CConfClientJoin, NoLeaveReportAfterTheClientReleasedItsConference) {
    Join();
    // 40207 is a final result and releases the conference. A leave notice that arrives afterwards
    // belongs to a join already reported as ended.
    Confirm(40207);
    Forget();
    Run([&] { client->OnConferenceLeave(40100, Own()); });
    EXPECT_TRUE(sink.calls.empty());
}

TEST_F(CConfClientJoin, OnlyOptionOneIsKnown) {
    char text[] = "value";
    Run([&] {
        // An unknown option is refused with 10004 whatever its value; the text is the same in both
        // calls.
        EXPECT_EQ(0, client->SetOption(1, text));
        EXPECT_EQ(10004, client->SetOption(2, text));
    });
}

}  // namespace
