/*
 * Runs the first-join ping and the rejoin ping against a fake connection provider and a fake
 * clock, so timeouts pass without real waiting. Each ping asks the provider for a connection to a
 * controller, sends its requests once accepted, and moves on to the next controller when one fails
 * it. The first-join ping needs two replies, the public address and the ping servers; the rejoin
 * ping needs the address alone. The tests accept, refuse, answer or close by hand, then check the
 * sinks, the requests made and the disconnects.
 */
#include <gtest/gtest.h>

#include "Common/GcClientPdu/CGcClientPduConfPingRspn.h"
#include "Common/GcClientPdu/CGcClientPduGetClientPublicAddressRqst.h"
#include "Common/GcClientPdu/CGcClientPduGetClientPublicAddressRspn.h"
#include "Common/GcClientPdu/CGcClientPduGetPingServerAddressRqst.h"
#include "Common/GcClientPdu/CGcClientPduGetPingServerAddressRspn.h"
#include "support/FakeClock.h"
#include "support/PingTestDoubles.h"
#include "util/confcli/CConfPingFirst.h"
#include "util/confcli/CConfPingNonFirst.h"

using namespace pingtest;

namespace {

// Successes are appended, not overwritten, so comparing the whole vector with one address also
// proves that the ping reported only once.
class RecordingFirstSink : public IConfPingFirstSink {
public:
    void OnPingFailure() override { ++failures; }
    void OnPingSuccess(const CRtString& aPubAddr, const IspPingServersInfo& aIsp) override {
        pubAddrs.push_back(aPubAddr);
        isps.push_back(aIsp);
    }
    int failures = 0;
    std::vector<CRtString> pubAddrs;
    std::vector<IspPingServersInfo> isps;
};

class RecordingNonFirstSink : public IConfPingNonFirstSink {
public:
    void OnPingFailure() override { ++failures; }
    void OnPingSuccess(const CRtString& aPubAddr) override { pubAddrs.push_back(aPubAddr); }
    int failures = 0;
    std::vector<CRtString> pubAddrs;
};

CGcClientPduGetPingServerAddressRspn PingServers(const IspPingServersInfo& aIsp) {
    return CGcClientPduGetPingServerAddressRspn(aIsp, IspPingServersInfo(), 0);
}

// The count passed beside this array must not exceed its two entries.
const CRtString kControllers[] = {"127.0.0.1:1001", "127.0.0.1:1002"};

class ConfPingExTest : public ::testing::Test {
protected:
    void SetUp() override {
        first = new CConfPingFirst(2, kControllers, 0, &conference);
        first->SetConnProvider(&provider);
        first->SetSink(&firstSink);
        nonFirst = new CConfPingNonFirst(2, kControllers, 0, &conference);
        nonFirst->SetConnProvider(&provider);
        nonFirst->SetSink(&nonFirstSink);
    }
    // The clock moves first, so that RunDue() finds the timers that have just come due. However
    // long aSec is, this is one jump.
    void Advance(long aSec) {
        clock.Advance(CRtTimeValue(aSec, 0));
        timers.RunDue();
    }

    FakeClock clock;
    ThreadTimers timers;
    FakeProvider provider;
    FakeConference conference;
    RecordingFirstSink firstSink;
    RecordingNonFirstSink nonFirstSink;
    // Declared last, so these references are released first, while the sinks, provider and timers
    // still exist.
    CRtAutoPtr<CConfPingFirst> first;
    CRtAutoPtr<CConfPingNonFirst> nonFirst;
};

TEST_F(ConfPingExTest, FirstJoinPingCompletesInEitherReplyOrder) {
    const IspPingServersInfo isp = Isp("ISP-A", {PingServerInfo("A", "10.0.0.1:9000")});
    for (bool addressFirst : {true, false}) {
        // Both rounds reuse the same ping and sink. Only the addresses are cleared; isps keeps
        // growing, hence back() below.
        firstSink.pubAddrs.clear();
        ASSERT_EQ(first->StartPing(), RT_OK);
        FakeConnection& conn = provider.Accept();
        EXPECT_EQ(conn.sent,
                  (std::vector<unsigned short>{CGcClientPduGetClientPublicAddressRqst::PDU_TYPE,
                                               CGcClientPduGetPingServerAddressRqst::PDU_TYPE}));
        if (addressFirst) {
            conn.Deliver(CGcClientPduGetClientPublicAddressRspn("198.51.100.1"));
            conn.Deliver(CGcClientPduGetClientPublicAddressRspn("203.0.113.7"));  // overwrites
            EXPECT_TRUE(firstSink.pubAddrs.empty());
            conn.Deliver(PingServers(isp));
        } else {
            conn.Deliver(PingServers(isp));
            EXPECT_TRUE(firstSink.pubAddrs.empty());
            conn.Deliver(CGcClientPduGetClientPublicAddressRspn("203.0.113.7"));
        }
        ASSERT_EQ(firstSink.pubAddrs, std::vector<CRtString>{"203.0.113.7"});
        EXPECT_EQ(firstSink.isps.back().m_strIspName, "ISP-A");
        EXPECT_EQ(firstSink.isps.back().m_servers, isp.m_servers);
        EXPECT_EQ(conn.disconnects, 1);
        // Well past the eight seconds after which a silent controller is given up, so a timer left
        // running after the success would show as a failure.
        Advance(30);
        EXPECT_EQ(firstSink.failures, 0);
    }
}

TEST_F(ConfPingExTest, FirstJoinPingGoesOnWhenTheSecondReplyNeverComes) {
    first->StartPing();
    FakeConnection& silent = provider.Accept();
    silent.Deliver(CGcClientPduGetClientPublicAddressRspn("203.0.113.7"));
    silent.Deliver(CGcClientPduConfPingRspn());  // another type: ignored, still waiting
    // The wait lasts eight seconds: after seven there is still one request, and one second more
    // disconnects and asks for the next controller. The unrelated reply did not end it.
    Advance(7);
    EXPECT_EQ(provider.requests.size(), 1u);
    Advance(1);
    EXPECT_EQ(silent.disconnects, 1);
    ASSERT_EQ(provider.requests.size(), 2u);

    // The next controller closes after its first reply: it costs its turn at once.
    FakeConnection& closing = provider.Accept();
    closing.Deliver(PingServers(Isp("other", {})));
    closing.PeerClose();
    // Two requests are dealt with already, so answered starts at 2. Each pass either refuses a new
    // request or lets one second go by; the bound of 60 ends the loop if no failure is ever
    // reported.
    for (size_t answered = 2, s = 0; s < 60 && firstSink.failures == 0; ++s) {
        if (provider.requests.size() > answered) {
            ++answered;
            provider.Refuse();
        } else {
            Advance(1);
        }
    }
    EXPECT_EQ(firstSink.failures, 1);
    // The address came from the first controller and the server list from the second; halves from
    // two connections must not add up to a success.
    EXPECT_TRUE(firstSink.pubAddrs.empty());
}

TEST_F(ConfPingExTest, RejoinPingReportsTheAddressOrTriesTheNextController) {
    nonFirst->StartPing();
    FakeConnection& wrong = provider.Accept();
    EXPECT_EQ(wrong.sent,
              std::vector<unsigned short>{CGcClientPduGetClientPublicAddressRqst::PDU_TYPE});
    // Here a reply of another type costs the controller its turn at once, with no time passing,
    // whereas the first-join ping ignored one and waited on.
    wrong.Deliver(PingServers(Isp("other", {})));
    EXPECT_EQ(wrong.disconnects, 1);
    ASSERT_EQ(provider.requests.size(), 2u);
    FakeConnection& right = provider.Accept();
    right.Deliver(CGcClientPduGetClientPublicAddressRspn("203.0.113.7"));
    EXPECT_EQ(nonFirstSink.pubAddrs, std::vector<CRtString>{"203.0.113.7"});
    EXPECT_EQ(right.disconnects, 1);
    Advance(60);
    EXPECT_EQ(nonFirstSink.failures, 0);
}

TEST_F(ConfPingExTest, PingsWithoutAnswersFailOnceAndASinklessPingOnlyLogs) {
    // Has a single controller and no sink, so its failure has nobody to reach; getting through the
    // loop below is its check.
    CRtAutoPtr<CConfPingFirst> sinkless = new CConfPingFirst(1, kControllers, 0, &conference);
    sinkless->SetConnProvider(&provider);
    sinkless->StartPing();
    first->StartPing();
    nonFirst->StartPing();
    for (size_t answered = 0, s = 0; s < 120; ++s) {
        // Accepts every request of the three pings but never replies, so each connection has to
        // time out. The size is read anew each time, which takes in requests made meanwhile.
        for (; answered < provider.requests.size(); ++answered) provider.Accept(answered);
        Advance(1);
    }
    // Still exactly one each after 120 seconds: a ping that has failed does not start over by
    // itself.
    EXPECT_EQ(firstSink.failures, 1);
    EXPECT_EQ(nonFirstSink.failures, 1);
}

}  // namespace
