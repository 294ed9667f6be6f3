// The connection under a faulty wire in memory, with simulated time: every reliable message
// arrives whole, ordered ones in order, sequenced ones never go backwards, none is damaged.
#include <gtest/gtest.h>

#include "support/RtRudpTestPair.h"
#include "support/RtRudpTraffic.h"

using namespace rudptest;
using nettest::OnNetwork;

namespace {

// Runs two connections in one process and pushes generated traffic from one to the other.
// SendMessage offers messages to pair.a, pair.Step moves the simulated wire on with the chosen
// faults, and CheckingSink passes what pair.b receives back to the Traffic that supplied the
// messages. That one object thus knows both what was sent and what is still outstanding. The loop
// runs on the network thread, and the results are compared once it has ended.
class CheckingSink : public IRtTransportSink {
public:
    explicit CheckingSink(Traffic& aTraffic) : m_Traffic(aTraffic) {}
    void OnReceive(CRtMessageBlock& aData, IRtTransport*, CRtTransportParameter*) override {
        std::string why;
        // Only the first complaint is kept, since later ones may merely follow from it.
        if (!m_Traffic.Receive(aData.FlattenChained(), why) && firstError.empty()) firstError = why;
        ++received;
    }
    void OnSend(IRtTransport*, CRtTransportParameter*) override {}
    void OnDisconnect(int aReason, IRtTransport*) override { disconnects.push_back(aReason); }

    std::string firstError;
    int received = 0;
    std::vector<int> disconnects;

private:
    Traffic& m_Traffic;
};

// On any result but RT_OK the block is still owned here and is destroyed. Each call builds a new
// block, so the caller can offer a refused message again.
RtResult SendMessage(Conn* aConn, const TrafficMessage& aMessage) {
    CRtMessageBlock* data = Block(aMessage.bytes);
    RtResult rv = aConn->SendData(*data, static_cast<RtRudpReliability>(aMessage.kind), -1, 1, 1,
                                  static_cast<IRtTransport::DataPriority>(aMessage.priority),
                                  static_cast<unsigned char>(aMessage.channel));
    if (rv != RT_OK) data->DestroyChained();
    return rv;
}

class RtRudpLoss : public testing::TestWithParam<double> {};

}  // namespace

TEST_P(RtRudpLoss, TenThousandOrderedMessagesArriveWholeInOrderAndOnceThroughAFaultyWire) {
    const double loss = GetParam();
    Traffic traffic(static_cast<unsigned>(loss * 1000) + 7);
    Pair pair(static_cast<unsigned>(loss * 1000) + 11);
    CheckingSink checker(traffic);
    Faults faults;
    faults.loss = loss;
    faults.duplicate = 0.02;
    faults.reorder = 0.05;
    OnNetwork([&] {
        pair.b->OpenWithSink(&checker);
        uint32_t window = 256 * 1024;
        pair.a->SetOption(RT_OPT_TRANSPORT_MAX_SEND_BUFFER, &window);
        size_t next = 0;
        // Simulated time: an hour at most, far more than any loss rate here needs.
        for (int step = 0; step < 120000; ++step) {
            // A refused message leaves next where it is, so the same one is tried again after the
            // following step and the sending order holds.
            while (next < traffic.messages.size() &&
                   SendMessage(pair.a, traffic.messages[next]) == RT_OK)
                ++next;
            pair.Step(faults);
            if (next == traffic.messages.size() && traffic.AllReliableArrived()) break;
            if (!checker.firstError.empty() || !pair.a->closedWith.empty()) break;
        }
    });
    EXPECT_EQ("", checker.firstError);
    EXPECT_TRUE(pair.a->closedWith.empty());
    EXPECT_EQ(traffic.kOrderedTotal(), traffic.orderedReceived);
    EXPECT_TRUE(traffic.AllReliableArrived());
}

INSTANTIATE_TEST_SUITE_P(LossRates, RtRudpLoss, testing::Values(0.0, 0.05, 0.20),
                         [](const testing::TestParamInfo<double>& aInfo) {
                             // The cast gives a whole percentage, as test names may not contain a
                             // dot: 0.05 becomes Loss5.
                             return "Loss" + std::to_string(static_cast<int>(aInfo.param * 100));
                         });
