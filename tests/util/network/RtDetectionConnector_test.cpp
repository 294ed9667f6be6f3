// The detection connector over scripted entry connectors on the test's thread, the clock in the
// test's hand: start orders, the first success, the last failure, cancels and the end.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "support/ConnTestDoubles.h"
#include "support/FakeClock.h"
#include "util/network/RtDetectionConnector.h"

namespace {

// An entry's connector that writes each start into a shared log, with what it was given.
class LoggingConnector : public FakeConnector {
public:
    struct Start {
        int index;
        unsigned short port;
        bool timeout;
        long timeoutSec;
        bool local;
    };
    LoggingConnector(int aIndex, std::vector<Start>* aLog) : m_nIndex(aIndex), m_pLog(aLog) {}
    void AsycConnect(IRtAcceptorConnectorSink* aSink, const CRtInetAddr& aPeer,
                     CRtTimeValue* aTimeout, CRtInetAddr* aLocal) override {
        FakeConnector::AsycConnect(aSink, aPeer, aTimeout, aLocal);
        m_pLog->push_back({m_nIndex, aPeer.GetPort(), aTimeout != nullptr,
                           aTimeout ? aTimeout->GetSec() : 0, aLocal != nullptr});
    }
    // The attempt's outcome, as the connector would report it.
    void Report(int aReason, IRtTransport* aTrpt = nullptr) {
        ASSERT_TRUE(sink);
        sink->OnConnectIndication(aReason, aTrpt, this);
    }

private:
    int m_nIndex;
    std::vector<Start>* m_pLog;
};

// Makes its entries' connectors from the test's list instead of the connection manager.
class ScriptedDetection : public CRtDetectionConnector {
public:
    ScriptedDetection(std::deque<LoggingConnector>& aConnectors, std::vector<uint32_t>& aTypes,
                      std::vector<LoggingConnector::Start>& aLog)
        : m_Connectors(aConnectors), m_Types(aTypes), m_Log(aLog) {}

    RtResult refusal = RT_OK;

protected:
    RtResult CreateConnector(uint32_t aType, IRtConnector*& aConnector) override {
        if (refusal != RT_OK) return refusal;
        m_Connectors.emplace_back(static_cast<int>(m_Connectors.size()), &m_Log);
        m_Types.push_back(aType);
        aConnector = &m_Connectors.back();
        aConnector->AddReference();
        return RT_OK;
    }

private:
    std::deque<LoggingConnector>& m_Connectors;
    std::vector<uint32_t>& m_Types;
    std::vector<LoggingConnector::Start>& m_Log;
};

class RtDetect : public testing::Test {
protected:
    RtDetect() : detection(new ScriptedDetection(connectors, types, starts)) {}
    ~RtDetect() override {
        detection = nullptr;
        timers.RunDue();
    }

    void Add(int aCount, uint32_t aType = RT_CONNECTION_TYPE_TCP) {
        for (int i = 0; i < aCount; ++i) {
            CRtTimeValue threeSeconds(3);
            ASSERT_EQ(detection->AddConnection(
                          aType, CRtInetAddr("127.0.0.1", static_cast<unsigned short>(9000 + i)),
                          &threeSeconds),
                      RT_OK);
        }
    }
    void Advance(long aSeconds, int aUsec = 0) {
        clock.Advance(CRtTimeValue(aSeconds, aUsec));
        timers.RunDue();
    }
    std::vector<int> StartedIndexes() const {
        std::vector<int> indexes;
        for (const LoggingConnector::Start& start : starts) indexes.push_back(start.index);
        return indexes;
    }

    FakeClock clock;
    ThreadTimerQueue timers;
    // Outlive the detection connector, whose entries hold them.
    std::deque<LoggingConnector> connectors;
    std::vector<uint32_t> types;
    std::vector<LoggingConnector::Start> starts;
    CRtAutoPtr<ScriptedDetection> detection;
    // The sink releases the transport it kept when it goes.
    FakeTransport transport;
    RecordingConnectSink sink;
};

TEST_F(RtDetect, StaggeredModeStartsOneMoreEntryEverySecond) {
    Add(3);
    detection->StartDetectionConnect(&sink, nullptr, IRtDetectionConnector::DETECT_ONE_PER_SECOND);
    EXPECT_EQ(StartedIndexes(), std::vector<int>{0});
    Advance(0, 999999);
    EXPECT_EQ(StartedIndexes(), std::vector<int>{0});
    Advance(0, 1);
    EXPECT_EQ(StartedIndexes(), (std::vector<int>{0, 1}));
    Advance(1);
    EXPECT_EQ(StartedIndexes(), (std::vector<int>{0, 1, 2}));
    Advance(10);
    EXPECT_EQ(starts.size(), 3u);
    EXPECT_TRUE(sink.reasons.empty());
}

TEST_F(RtDetect, AllAtOnceModeStartsEveryEntryInListOrderWithoutATimer) {
    Add(3);
    detection->StartDetectionConnect(&sink, nullptr, IRtDetectionConnector::DETECT_ALL_AT_ONCE);
    EXPECT_EQ(StartedIndexes(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(starts[2].port, 9002);
    Advance(10);
    EXPECT_EQ(starts.size(), 3u);
}

// The second entry connects while the first still tries: the sink gets its transport, the
// first is cancelled, and the third never starts.
TEST_F(RtDetect, FirstSuccessWinsAndEndsTheRace) {
    Add(3);
    detection->StartDetectionConnect(&sink, nullptr, IRtDetectionConnector::DETECT_ONE_PER_SECOND);
    Advance(1);
    connectors[1].Report(RT_OK, &transport);
    EXPECT_EQ(sink.reasons, std::vector<int>{RT_OK});
    EXPECT_EQ(sink.transports, std::vector<IRtTransport*>{&transport});
    EXPECT_EQ(sink.ids, std::vector<IRtAcceptorConnectorId*>{detection.Get()});
    EXPECT_EQ(connectors[0].cancels, 1);
    EXPECT_EQ(connectors[0].sink, nullptr);
    EXPECT_EQ(connectors[1].cancels, 0);
    Advance(5);
    EXPECT_EQ(StartedIndexes(), (std::vector<int>{0, 1}));
    EXPECT_EQ(sink.reasons.size(), 1u);
}

TEST_F(RtDetect, AllFailedReportsTheLastFailureOnce) {
    Add(3);
    detection->StartDetectionConnect(&sink, nullptr, IRtDetectionConnector::DETECT_ALL_AT_ONCE);
    connectors[2].Report(RT_ERROR_NETWORK_CONNECT_FAILED);
    connectors[0].Report(RT_ERROR_NETWORK_CONNECT_TIMEOUT);
    EXPECT_TRUE(sink.reasons.empty());
    connectors[1].Report(RT_ERROR_NETWORK_SOCKET_ERROR);
    EXPECT_EQ(sink.reasons, std::vector<int>{RT_ERROR_NETWORK_SOCKET_ERROR});
    EXPECT_EQ(sink.transports, std::vector<IRtTransport*>{nullptr});
    EXPECT_EQ(sink.ids, std::vector<IRtAcceptorConnectorId*>{detection.Get()});
}

TEST_F(RtDetect, QuickFailureDoesNotBringTheNextStartForward) {
    Add(2);
    detection->StartDetectionConnect(&sink, nullptr, IRtDetectionConnector::DETECT_ONE_PER_SECOND);
    connectors[0].Report(RT_ERROR_NETWORK_CONNECT_FAILED);
    EXPECT_EQ(StartedIndexes(), std::vector<int>{0});
    EXPECT_TRUE(sink.reasons.empty());
    Advance(1);
    EXPECT_EQ(StartedIndexes(), (std::vector<int>{0, 1}));
    connectors[1].Report(RT_ERROR_NETWORK_CONNECT_FAILED);
    EXPECT_EQ(sink.reasons, std::vector<int>{RT_ERROR_NETWORK_CONNECT_FAILED});
}

// The time-out an entry was added with is not kept: every attempt takes the start's, and the
// zero time-out and a local address without IP stand for none.
TEST_F(RtDetect, AttemptsTakeTheTimeOutAndLocalAddressOfTheStart) {
    Add(2);
    CRtTimeValue zero;
    CRtInetAddr noLocal;
    detection->StartDetectionConnect(&sink, &zero, IRtDetectionConnector::DETECT_ALL_AT_ONCE,
                                     &noLocal);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_FALSE(starts[0].timeout);
    EXPECT_FALSE(starts[1].local);

    detection->CancelConnect();
    starts.clear();
    CRtTimeValue five(5);
    CRtInetAddr local("127.0.0.1", 0);
    detection->StartDetectionConnect(&sink, &five, IRtDetectionConnector::DETECT_ALL_AT_ONCE,
                                     &local);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_TRUE(starts[1].timeout);
    EXPECT_EQ(starts[1].timeoutSec, 5);
    EXPECT_TRUE(starts[1].local);
}

// Through the plain connector interface every entry goes to the one address, staggered.
TEST_F(RtDetect, AsycConnectSendsEveryEntryToTheGivenAddressOnePerSecond) {
    Add(1, RT_CONNECTION_TYPE_TCP_WITH_PROXY);
    Add(1, RT_CONNECTION_TYPE_TCP);
    detection->AsycConnect(&sink, CRtInetAddr("127.0.0.1", 4321));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].port, 4321);
    Advance(1);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].port, 4321);
    EXPECT_EQ(types,
              (std::vector<uint32_t>{RT_CONNECTION_TYPE_TCP_WITH_PROXY, RT_CONNECTION_TYPE_TCP}));
}

TEST_F(RtDetect, WithoutEntriesNothingStartsAndTheSinkIsNeverCalled) {
    detection->StartDetectionConnect(&sink, nullptr, IRtDetectionConnector::DETECT_ONE_PER_SECOND);
    Advance(10);
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(sink.reasons.empty());
}

TEST_F(RtDetect, ConnectorThatCannotBeMadeIsRefusedAndNotAdded) {
    detection->refusal = RT_ERROR_NOT_IMPLEMENTED;
    CRtInetAddr peer("127.0.0.1", 80);
    EXPECT_EQ(detection->AddConnection(RT_CONNECTION_TYPE_TCP, peer), RT_ERROR_NOT_IMPLEMENTED);
    detection->StartDetectionConnect(&sink, nullptr, IRtDetectionConnector::DETECT_ALL_AT_ONCE);
    EXPECT_TRUE(starts.empty());
}

// A cancel, and the connector's end while entries are pending, stop every attempt without a
// callback; a cancelled race can be started again.
TEST_F(RtDetect, CancelAndReleaseStopTheRaceWithoutCallback) {
    Add(2);
    detection->StartDetectionConnect(&sink, nullptr, IRtDetectionConnector::DETECT_ONE_PER_SECOND);
    detection->CancelConnect();
    Advance(5);
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(connectors[0].sink, nullptr);

    detection->StartDetectionConnect(&sink, nullptr, IRtDetectionConnector::DETECT_ALL_AT_ONCE);
    EXPECT_EQ(starts.size(), 3u);
    int cancels = connectors[1].cancels;
    detection = nullptr;
    timers.RunDue();
    EXPECT_GT(connectors[1].cancels, cancels);
    EXPECT_TRUE(sink.reasons.empty());
}

// The winner's sink may let the detection connector go inside the callback; the losers are
// still cancelled before it is deleted.
TEST_F(RtDetect, SinkMayReleaseTheConnectorInsideItsCallback) {
    Add(2);
    struct Releaser : IRtAcceptorConnectorSink {
        CRtAutoPtr<ScriptedDetection>* held;
        int calls = 0;
        void OnConnectIndication(int, IRtTransport*, IRtAcceptorConnectorId*) override {
            ++calls;
            *held = nullptr;
        }
    } releaser;
    releaser.held = &detection;
    detection->StartDetectionConnect(&releaser, nullptr, IRtDetectionConnector::DETECT_ALL_AT_ONCE);
    connectors[0].Report(RT_OK, &transport);
    EXPECT_EQ(releaser.calls, 1);
    EXPECT_EQ(connectors[1].sink, nullptr);
    timers.RunDue();
}

}  // namespace
